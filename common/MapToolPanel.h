#pragma once
// MapToolPanel: the level map's booster count bar, slid in while boosters fly
// to the player: the common ToolNumShowLayer (see there for what it shows and
// how its counts change), under the name the map knows it by.

#include "common/ToolNumShowLayer.h"

class MapToolPanel : public ToolNumShowLayer {
  public:
    static grove::RefPtr<MapToolPanel> create();
};

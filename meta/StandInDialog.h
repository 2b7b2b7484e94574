#pragma once
// StandInDialog: what the level map opens for a dialog whose own screen is not
// written yet. It is a real modal dialog in the shared frame (dim backdrop, a
// board dropping in from above, the close button near its top right corner)
// that names the dialog it stands for, so players, tests and the harness's
// dump see the map ask for it; its close button (and the back key) only
// close it. The opener's close callback gets result 0.

#include "engine/ui/DialogLayer.h"

#include <string>

class StandInDialog : public grove::DialogLayer {
  public:
    // className: the dialog stood in for (for example "LuckyWheelLayer").
    static grove::RefPtr<StandInDialog> create(const std::string& className);
    explicit StandInDialog(std::string className);

  protected:
    void onBack() override;

  private:
    void GuanbiCallback(grove::Node* sender);
};

#pragma once
// Scene: the root of one screen. Its content size is the visible size; the
// director runs one scene at a time and replaces it through a fade.

#include "engine/core/Node.h"

namespace grove {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    Scene();
};

} // namespace grove

#pragma once
// NullInputBackend: no platform; remembers whether the pointer would show.
// Headless runs and tests use it; the harness feeds KeyInput from script lines.

#include "engine/input/InputBackend.h"

namespace grove {

class NullInputBackend : public InputBackend {
  public:
    void setPointerShown(bool shown) override;
    bool isPointerShown() const override;

  private:
    bool pointerShown_ = true;
};

} // namespace grove

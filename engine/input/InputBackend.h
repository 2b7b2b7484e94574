#pragma once
// InputBackend: what KeyInput needs from the platform beside the events it is
// fed: showing and hiding the mouse pointer (hidden at the first key or pad
// use, shown again when the mouse moves). The SDL back end (sdl/) also turns
// SDL's keyboard and game-controller events into KeyInput calls; the null
// back end (null/) only remembers, for the harness and tests.

namespace grove {

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    virtual void setPointerShown(bool shown) = 0;
    virtual bool isPointerShown() const = 0;
};

} // namespace grove

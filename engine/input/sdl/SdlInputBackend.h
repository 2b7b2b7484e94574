#pragma once
// SdlInputBackend: the window's keyboard, game controllers and pointer. It
// starts SDL's game controller interface (whose mapping database knows the
// common brands) and opens every controller that is plugged in, now or later,
// closing it when it goes. handle() turns SDL's key, controller and mouse
// motion events into KeyInput calls; other events it leaves alone. The
// pointer is shown and hidden through SDL. Lives on the main thread, between
// the window's opening and closing.

#include "engine/input/InputBackend.h"

#include <SDL.h>

#include <map>

namespace grove {

class KeyInput;

class SdlInputBackend : public InputBackend {
  public:
    // input is not owned and must outlive this.
    explicit SdlInputBackend(KeyInput& input);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Feeds ev to KeyInput when it is a key, controller or mouse motion event.
    void handle(const SDL_Event& ev);

    void setPointerShown(bool shown) override;
    bool isPointerShown() const override { return pointerShown_; }

  private:
    KeyInput& input_;
    bool started_ = false;
    bool pointerShown_ = true;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace grove

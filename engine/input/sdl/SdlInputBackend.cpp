#include "engine/input/sdl/SdlInputBackend.h"

#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"

namespace grove {

namespace {

static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

Key keyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_AC_BACK:
        return Key::AcBack;
    case SDLK_KP_ENTER:
        return Key::KeypadEnter;
    case SDLK_KP_PLUS:
        return Key::KeypadPlus;
    case SDLK_KP_MINUS:
        return Key::KeypadMinus;
    case SDLK_KP_0:
        return keypadDigit(0);
    default:
        break;
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return keypadDigit(sym - SDLK_KP_1 + 1);
    if (sym >= 32 && sym < 127) return keyForCharacter(static_cast<char>(sym));
    return Key::Unknown;
}

} // namespace

SdlInputBackend::SdlInputBackend(KeyInput& input) : input_(input) {
    // Controllers plugged in already arrive as "added" events once it is up.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) logInfo(std::string("no game controllers: ") + SDL_GetError());
}

SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
    if (!pointerShown_) SDL_ShowCursor(SDL_ENABLE);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::handle(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        input_.keyEvent(keyOf(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad); // the same pad announced twice
            } else {
                pads_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                logInfo(std::string("game controller: ") + (name ? name : "unnamed"));
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (ev.cbutton.button < static_cast<int>(PadButton::Count))
            input_.padButton(static_cast<PadButton>(ev.cbutton.button),
                             ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (ev.caxis.axis < static_cast<int>(PadAxis::Count))
            input_.padAxis(static_cast<PadAxis>(ev.caxis.axis),
                           static_cast<float>(ev.caxis.value) / 32767.0f);
        break;
    case SDL_MOUSEMOTION:
        input_.pointerMoved();
        break;
    default:
        break;
    }
}

void SdlInputBackend::setPointerShown(bool shown) {
    pointerShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace grove

// sdl_backend_input.cpp: the real backend's input: SDL's events become the engine's pointer
// (mouse and touch), its keys and the window's closing; F11 toggles fullscreen.
#include <SDL2/SDL.h>

#include <optional>

#include "platform/pointer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_backend_window.hpp"

namespace engine::sdl {

namespace {

// The game's key for an SDL key; Android's back key is Escape, the way back.
std::optional<Key> game_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_t:
            return Key::T;
        case SDLK_h:
            return Key::H;
        default:
            return std::nullopt;
    }
}

}  // namespace

void SdlBackend::handle_event(const SDL_Event& event) {
    Window& w = *window_;
    PointerLook& look = w.pointer;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    const auto finger_point = [&](const SDL_TouchFingerEvent& finger) {
        return glm::vec2(finger.x * static_cast<float>(width),
                         finger.y * static_cast<float>(height));
    };
    switch (event.type) {
        case SDL_QUIT:
            close_requested_ = true;
            break;
        case SDL_SYSWMEVENT:
            w.x11.note_event(event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                close_requested_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                look.hovering = false;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                w.needs_whole_frame = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                break;
            }
            if (event.key.keysym.sym == SDLK_F11) {
                const bool fullscreen =
                    w.covering || (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
                set_fullscreen(!fullscreen);
            } else if (const std::optional<Key> key = game_key(event.key.keysym.sym)) {
                engine_.key_pressed(*key);
            }
            break;
        // A finger also makes SDL send mouse events (which == SDL_TOUCH_MOUSEID): the finger
        // events below already carry it.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 point(event.motion.x, event.motion.y);
                feed_.move(point);
                look.hovering = true;
                look.position = point;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 point(event.button.x, event.button.y);
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down) {
                    feed_.press(point);
                    look.held_from = point;
                } else {
                    feed_.release(point);
                }
                look.held = down;
                look.hovering = true;
                look.position = point;
                // A drag that leaves the window still ends in it.
                SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
            }
            break;
        case SDL_FINGERDOWN:
            if (!w.finger_down) {
                w.finger_down = true;
                w.finger = event.tfinger.fingerId;
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.press(point);
                look = {false, point, true, point};
            }
            break;
        case SDL_FINGERMOTION:
            if (w.finger_down && event.tfinger.fingerId == w.finger) {
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.move(point);
                look.position = point;
            }
            break;
        case SDL_FINGERUP:
            if (w.finger_down && event.tfinger.fingerId == w.finger) {
                w.finger_down = false;
                const glm::vec2 point = finger_point(event.tfinger);
                feed_.release(point);
                look.position = point;
                look.held = false;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl

// sdl_backend_input.cpp: the real backend's input: SDL's events become the engine's pointer
// (mouse and touch), its keys and the window's closing; F11 toggles fullscreen.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/pointer.hpp"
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
                w.pointer.hovering = false;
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
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handle_mouse_event(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handle_finger_event(event.tfinger);
            break;
        default:
            break;
    }
}

// A finger also makes SDL send mouse events (which == SDL_TOUCH_MOUSEID): the finger events
// already carry it.
void SdlBackend::handle_mouse_event(const SDL_Event& event) {
    PointerLook& look = window_->pointer;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            const glm::vec2 point(event.motion.x, event.motion.y);
            feed_.move(point);
            look.hovering = true;
            look.position = point;
        }
        return;
    }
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
}

// The first finger down drives the pointer until it lifts; the others are ignored. SDL gives a
// finger's place as fractions of the window.
void SdlBackend::handle_finger_event(const SDL_TouchFingerEvent& finger) {
    Window& w = *window_;
    PointerLook& look = w.pointer;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    const glm::vec2 point(finger.x * static_cast<float>(width),
                          finger.y * static_cast<float>(height));
    if (finger.type == SDL_FINGERDOWN) {
        if (!w.finger_down) {
            w.finger_down = true;
            w.finger = finger.fingerId;
            feed_.press(point);
            look = {false, point, true, point};
        }
        return;
    }
    if (!w.finger_down || finger.fingerId != w.finger) {
        return;
    }
    if (finger.type == SDL_FINGERMOTION) {
        feed_.move(point);
        look.position = point;
    } else {
        w.finger_down = false;
        feed_.release(point);
        look.position = point;
        look.held = false;
    }
}

}  // namespace engine::sdl

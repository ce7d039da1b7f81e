// browser_page_none.cpp: the page's stand-in where the game runs in a window of its own: there
// is no page to listen to or to wait in.
#include "platform/sdl/browser_page.hpp"

namespace engine::sdl {

bool listen_to_page() {
    return false;
}

PageState look_at_page() {
    return {};
}

bool wait_in_page(double) {
    return false;
}

void run_page_audio(bool) {}

int audio_buffer_frames(int window_frames) {
    return window_frames;
}

void prepare_page_audio(int) {}

void renew_page_graphics() {}

void say_in_page(const std::string&) {}

}  // namespace engine::sdl

// browser_page.hpp: the web page that the game runs in, as the real backend sees it. In a
// browser it listens to the page: the canvas's graphics context lost (the loss is cancelled, so
// that the browser may give the context back) and restored, the page hidden and shown, and the
// input and resize events that end a wait; it lets the frame loop sleep until one of them
// arrives, and holds or runs the page's audio output. Where there is no page (the desktop),
// nothing is lost or hidden and there is no page to wait in.
//
//   if (listen_to_page()) { ... }
//   const PageState page = look_at_page();
//   if (page.hidden) run_page_audio(false);
//   wait_in_page(0.5);   // returns at the next input, resize, visibility or context event
//   say_in_page("White: c2 to c3");   // the page's live region reads it out
#pragma once

#include <string>

namespace engine::sdl {

// The game runs in a browser's page: the page sizes the canvas, and the page is left through the
// browser (its tab, its history), not by the game.
#ifdef __EMSCRIPTEN__
inline constexpr bool kRunsInPage = true;
#else
inline constexpr bool kRunsInPage = false;
#endif

// The page as it is now.
struct PageState {
    // The canvas's graphics context is lost: nothing can be drawn until it is given back.
    bool context_lost = false;
    // How many times the context was lost so far: a change means every GL object was lost,
    // though the context may be back by now.
    int context_losses = 0;
    // The page is hidden (another tab, another app, the screen off).
    bool hidden = false;
};

// Starts listening to the page. False where there is no page.
bool listen_to_page();
// The page now; all false and zero where there is no page.
PageState look_at_page();
// Sleeps until an input event, a resize, a change of the page's visibility or of the context
// arrives, or `seconds` pass (for ever when negative); the page runs meanwhile. False at once
// where there is no page to wait in: the caller waits its own way.
bool wait_in_page(double seconds);
// Runs or holds the page's audio output (held, the browser asks for no sound at all). Nothing
// where there is no page.
void run_page_audio(bool running);
// The sample frames of a mixing buffer for a window that would take `window_frames`. A page's
// audio asks for each buffer in a task of the page's main thread, which wakes it: there the
// buffers are bigger (about 93 ms at 22050 Hz), few enough a second for the idle page to sleep.
int audio_buffer_frames(int window_frames);
// Before the audio output opens: the page's audio runs at the mixer's `frequency`, where the
// browser allows it, so that the browser converts the sound to the sound card's rate in its own
// audio thread rather than SDL on the page's main thread. Nothing where there is no page.
void prepare_page_audio(int frequency);
// After the context was given back: the page's GL layer takes up the context's extensions
// again. Nothing where there is no page.
void renew_page_graphics();

// Says `text` to a screen reader: the page's polite live region (#announcements) takes it as a
// line of its own, and keeps the latest lines only. Nothing where there is no page: a window of
// its own has no reader to tell.
void say_in_page(const std::string& text);

}  // namespace engine::sdl

// browser_page.cpp: the page in the browser, through emscripten: listeners on the canvas, the
// document and the window, and a wait that Asyncify lets the frame loop make.
#include "platform/sdl/browser_page.hpp"

#include <emscripten.h>

namespace engine::sdl {

namespace {

// In sample frames at the mixer's rate: 2048 is about 93 ms at 22050 Hz, so about 11 buffers a
// second.
constexpr int kPageAudioBufferFrames = 4096;

// (The scripts use == and != only: C++ tools would split === and !== in two.)
// Step 1. The page's state, kept in Module.alqPage.
// Step 2. A lost context is cancelled, so that the browser may give it back.
// Step 3. Any of these events ends a wait. The wait ends in a task of its own, after the event's
//         other listeners (SDL's among them) have taken it in.
EM_JS(int, alq_listen_to_page, (), {
    if (Module.alqPage) {
        return 1;
    }
    const page = {lost : false, losses : 0, hidden : document.hidden, wake : null};
    Module.alqPage = page;
    // Step 3.
    page.wakeUp = function() {
        const wake = page.wake;
        page.wake = null;
        if (wake) {
            setTimeout(wake, 0);
        }
    };
    // Step 2.
    const canvas = Module.canvas;
    canvas.addEventListener(
        "webglcontextlost", function(event) {
            event.preventDefault();
            page.lost = true;
            page.losses += 1;
            page.wakeUp();
        });
    canvas.addEventListener(
        "webglcontextrestored", function() {
            page.lost = false;
            page.wakeUp();
        });
    document.addEventListener(
        "visibilitychange", function() {
            page.hidden = document.hidden;
            page.wakeUp();
        });
    const wakers = [
        "pointerdown", "pointermove", "pointerup", "pointercancel", "touchstart", "touchmove",
        "touchend", "touchcancel", "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup",
        "resize", "orientationchange", "focus", "blur"
    ];
    for (const type of wakers) {
        window.addEventListener(type, page.wakeUp, {capture : true, passive : true});
    }
    return 1;
});

EM_JS(int, alq_page_field, (int which), {
    const page = Module.alqPage;
    if (!page) {
        return 0;
    }
    return which == 0 ? (page.lost ? 1 : 0) : which == 1 ? page.losses : (page.hidden ? 1 : 0);
});

EM_ASYNC_JS(void, alq_wait_in_page, (double milliseconds), {
    const page = Module.alqPage;
    await new Promise(function(resolve) {
        let timer = null;
        const done = function() {
            if (timer != null) {
                clearTimeout(timer);
            }
            page.wake = null;
            resolve();
        };
        page.wake = done;
        if (milliseconds >= 0) {
            timer = setTimeout(done, milliseconds);
        }
    });
});

EM_JS(void, alq_run_page_audio, (int running), {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context) {
        if (running) {
            context.resume();
        } else {
            context.suspend();
        }
    }
});

// SDL takes up an audio context that is already there; it resumes the context at the first
// gesture only where it made the context itself, so here that is asked for too. A browser that
// refuses the rate leaves the context to SDL.
EM_JS(void, alq_prepare_page_audio, (int frequency), {
    Module.SDL2 = Module.SDL2 || {};
    if (Module.SDL2.audioContext || typeof AudioContext == "undefined") {
        return;
    }
    try {
        Module.SDL2.audioContext = new AudioContext({sampleRate : frequency});
    } catch (error) {
        return;
    }
    if (typeof autoResumeAudioContext == "function") {
        autoResumeAudioContext(Module.SDL2.audioContext);
    }
});

EM_JS(void, alq_renew_page_graphics, (), {
    const context = GL.currentContext;
    if (context) {
        context.initExtensionsDone = false;
        GL.initExtensions(context);
    }
});

// A line for the page's live region; the region keeps the latest 40 of them,
// so that a reader that comes late still finds the last few.
EM_JS(void, alq_say_in_page, (const char* text), {
    const region = document.getElementById("announcements");
    if (!region) {
        return;
    }
    const line = document.createElement("p");
    line.textContent = UTF8ToString(text);
    region.appendChild(line);
    while (region.childNodes.length > 40) {
        region.removeChild(region.firstChild);
    }
});

}  // namespace

void say_in_page(const std::string& text) {
    alq_say_in_page(text.c_str());
}

bool listen_to_page() {
    return alq_listen_to_page() != 0;
}

PageState look_at_page() {
    return {alq_page_field(0) != 0, alq_page_field(1), alq_page_field(2) != 0};
}

bool wait_in_page(double seconds) {
    alq_wait_in_page(seconds < 0.0 ? -1.0 : seconds * 1000.0);
    return true;
}

void run_page_audio(bool running) {
    alq_run_page_audio(running ? 1 : 0);
}

void renew_page_graphics() {
    alq_renew_page_graphics();
}

int audio_buffer_frames(int) {
    return kPageAudioBufferFrames;
}

void prepare_page_audio(int frequency) {
    alq_prepare_page_audio(frequency);
}

}  // namespace engine::sdl

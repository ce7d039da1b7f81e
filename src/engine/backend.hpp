// backend.hpp: the interface that the application runs a backend through, in the shape of an
// immediate-mode backend triplet: start (init), frame (input, the engine's step, drawing), stop
// (shutdown). The headless backend and the SDL backend implement it.
//
//   if (!backend.start()) return failure;
//   while (backend.frame()) {}
//   backend.stop();
#pragma once

namespace engine {

class Engine;

// One way of running the engine: where input comes from, how time advances, where frames go.
class Backend {
public:
    virtual ~Backend() = default;

    // Prepares the backend (window, devices); false when it cannot run.
    virtual bool start() = 0;
    // Runs one frame: gathers input, steps the engine, draws. False once the run should end
    // (the game asked to quit, or the window was closed).
    virtual bool frame() = 0;
    // Releases what start() took. Safe to call once after start(), whatever frame() returned.
    virtual void stop() = 0;

    virtual Engine& engine() = 0;
};

}  // namespace engine

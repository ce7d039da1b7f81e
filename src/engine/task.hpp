// task.hpp: resumable tasks that wait a number of seconds of engine time.
//
//   engine::Task Playlist() {
//       ...first step...
//       co_await engine::WaitSeconds{1.0};
//       ...next step, on the first frame at or after one second later...
//   }
//   behaviour.start_task(Playlist());
//
// A task belongs to the behaviour that started it and ends with it. The frame loop resumes the
// tasks whose wait is over after the frame's updates.
#pragma once

#include <exception>
#include <utility>

#include "engine/std_compat.hpp"

namespace engine {

class Engine;

// How long a task waits before the frame loop resumes it.
struct WaitSeconds {
    double seconds;
};

// A coroutine handle that owns its frame.
class Task {
public:
    struct promise_type {
        Engine* engine = nullptr;
        double wake_time = 0.0;

        Task get_return_object() {
            return Task(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // co_await WaitSeconds{s}: wake at the engine time of the wait plus s.
        struct WaitAwaiter {
            double seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(compat::coroutine_handle<promise_type> handle) const noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitSeconds wait) noexcept { return {wait.seconds}; }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    double wake_time() const { return handle_ ? handle_.promise().wake_time : 0.0; }
    // Binds the task to an engine clock and runs it up to its first wait.
    void begin(Engine& engine);
    // Runs the next step, up to the next wait or the end.
    void resume();

private:
    explicit Task(compat::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    compat::coroutine_handle<promise_type> handle_;
};

}  // namespace engine

// task.cpp: resuming tasks against the engine clock.
#include "engine/task.hpp"

#include <cassert>

#include "engine/engine.hpp"

namespace engine {

void Task::promise_type::WaitAwaiter::await_suspend(
    compat::coroutine_handle<promise_type> handle) const noexcept {
    promise_type& promise = handle.promise();
    promise.wake_time = promise.engine->time() + seconds;
}

void Task::begin(Engine& engine) {
    assert(handle_ && "Task::begin: the task is empty");
    handle_.promise().engine = &engine;
    handle_.promise().wake_time = engine.time();
    resume();
}

void Task::resume() {
    if (handle_ && !handle_.done()) {
        // The handle is copied first: the step may move this Task object.
        compat::coroutine_handle<promise_type> handle = handle_;
        handle.resume();
    }
}

}  // namespace engine

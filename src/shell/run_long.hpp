// run_long.hpp: the wake step that the run's one-of-a-kind objects share (the settings, the
// audio manager, the ad manager).
#pragma once

#include "engine/engine.hpp"
#include "engine/object.hpp"

namespace alq {

// The first object of its class to wake becomes `instance` and survives scene changes; a later
// one removes its scene object at once and takes no further part. Returns whether `self` is the
// run's object (and so goes on with its wake step).
template <class T>
bool claim_the_run(T& self, engine::Ref<T>& instance) {
    T* current = instance.get();
    if (current != nullptr && current != &self) {
        self.engine().destroy(*self.game_object());
        return false;
    }
    if (current == nullptr) {
        self.engine().dont_destroy_on_load(*self.game_object());
        instance = engine::Ref<T>(&self);
    }
    return true;
}

}  // namespace alq

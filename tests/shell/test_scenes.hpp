// test_scenes.hpp: helpers for the shell's test scenes: counting their live objects, and a
// volume slider that calls a menu's set_volume.
#pragma once

#include <functional>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace alq::test {

// The live objects (hidden ones included) for which `matches` holds.
inline int count_objects(const engine::Engine& engine,
                         const std::function<bool(const engine::GameObject&)>& matches) {
    int count = 0;
    engine.for_each_object([&](engine::GameObject& object) {
        count += matches(object) ? 1 : 0;
        return true;
    });
    return count;
}

// The live objects that carry a component of kind T.
template <class T>
int objects_with(const engine::Engine& engine) {
    return count_objects(engine, [](const engine::GameObject& object) {
        return object.get_component<T>() != nullptr;
    });
}

inline int objects_named(const engine::Engine& engine, std::string_view name) {
    return count_objects(
        engine, [name](const engine::GameObject& object) { return object.name() == name; });
}

// A new object "Volume" with a slider at `value` that calls menu.set_volume whenever it
// changes (through a weak handle, as a scene wires it), and is the menu's own volume slider.
template <class Menu>
engine::Slider& add_volume_slider(engine::Engine& engine, Menu& menu, float value) {
    engine::Slider& slider = engine.create_object("Volume").add_component<engine::Slider>();
    slider.set_value_without_notify(value);
    engine::Ref<Menu> listener(&menu);
    slider.add_listener([listener](float changed) {
        if (Menu* live = listener.get()) {
            live->set_volume(changed);
        }
    });
    menu.volume_slider = engine::Ref<engine::Slider>(&slider);
    return slider;
}

}  // namespace alq::test

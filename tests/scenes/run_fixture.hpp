// run_fixture.hpp: a headless run of the whole game from its first frame, as the application
// starts it, with helpers that press buttons and move sliders as a person would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/widgets.hpp"
#include "scenes/menu_scene.hpp"

namespace alq::testing {

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_scenes(engine());
        ASSERT_TRUE(engine().load_scene_now("Menu"));
        backend_.step();
    }

    engine::Engine& engine() { return backend_.engine(); }

    // Taps the middle of the button on the shown object `name` and runs the frame; when that
    // loads a scene, the new scene's first frame runs too.
    void click(std::string_view name) {
        engine::GameObject* object = engine().find(name);
        ASSERT_NE(object, nullptr) << "no shown object " << name;
        press(*object);
    }
    // The same for the button `name` among the children of the shown object `parent`, for a
    // name that another shown object bears too.
    void click_child(std::string_view parent, std::string_view name) {
        const engine::GameObject* holder = engine().find(parent);
        ASSERT_NE(holder, nullptr) << "no shown object " << parent;
        for (int c = 0; c < holder->child_count(); ++c) {
            if (holder->child(c)->name() == name) {
                press(*holder->child(c));
                return;
            }
        }
        ADD_FAILURE() << parent << " has no child " << name;
    }

    // Drags the slider on the shown object `name` from its handle to where `value` lies.
    void slide(std::string_view name, float value) {
        engine::GameObject* object = engine().find(name);
        ASSERT_NE(object, nullptr) << "no shown object " << name;
        auto* slider = object->get_component<engine::Slider>();
        ASSERT_NE(slider, nullptr) << name << " is no slider";
        const engine::Rect track = slider->screen_rect(engine().screen_size());
        auto x_of = [&](float v) {
            const float t = (v - slider->min) / (slider->max - slider->min);
            return std::min(track.position.x + t * track.size.x, track.max().x - 1.0f);
        };
        backend_.press({x_of(slider->value()), track.center().y});
        backend_.move({x_of(value), track.center().y});
        backend_.release({x_of(value), track.center().y});
        backend_.step_frames(3);
    }

    // Taps the middle of the button on `object`.
    void press(const engine::GameObject& object) {
        auto* button = object.get_component<engine::Button>();
        ASSERT_NE(button, nullptr) << object.name() << " is no button";
        tap(button->screen_rect(engine().screen_size()).center());
    }

    void tap(glm::vec2 screen) {
        const long loads = engine().scene_load_count();
        backend_.tap(screen);
        backend_.step();
        if (engine().scene_load_count() != loads) {
            backend_.step();
        }
    }

    // The live components of kind T, hidden objects included.
    template <class T>
    int live_count() {
        int count = 0;
        engine().for_each_object([&](engine::GameObject& object) {
            for (const auto& component : object.components()) {
                count += component->is_alive() && dynamic_cast<T*>(component.get()) != nullptr;
            }
            return true;
        });
        return count;
    }

    int live_objects() {
        int count = 0;
        engine().for_each_object([&](engine::GameObject&) {
            ++count;
            return true;
        });
        return count;
    }

    engine::headless::HeadlessBackend backend_;
};

}  // namespace alq::testing

// final_position.cpp: the final position's view: showing the board after the end, and back.
#include "scenes/final_position.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "scenes/ui_parts.hpp"

namespace alq {

namespace {

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) {
        live->set_active(shown);
    }
}

bool is_shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* live = object.get();
    return live != nullptr && live->active_self();
}

// The text of the child named `name` of `object`, or empty.
std::string child_text(const engine::GameObject& object, std::string_view name) {
    for (int c = 0; c < object.child_count(); ++c) {
        const engine::GameObject* child = object.child(c);
        if (child->name() == name) {
            if (const auto* text = child->get_component<engine::Text>()) {
                return text->text;
            }
        }
    }
    return "";
}

}  // namespace

// Step 1. Only after the end, and only from a result page.
// Step 2. The page, the backdrop and the banner go, and are remembered for the way back.
// Step 3. The board and both stone groups show, the stones where the match left them (a glide
//         that the end cut short is completed); the turn loop sees the match over and plays
//         nothing.
// Step 4. The view shows over it, named after the result, and takes the navigation keys.
template <class V>
void FinalPositionView<V>::see_board() {
    MatchController<V>* match = controller.get();
    // 1.
    if (match == nullptr || match->result == MatchResult::None) {
        return;
    }
    // 2.
    hidden_.clear();
    std::string result_title;
    for (const ObjectRef* screen : {&match->win_menu, &match->loss_menu, &match->draw_menu,
                                    &match->player_1_win, &match->player_2_win}) {
        if (is_shown(*screen)) {
            result_title = child_text(*screen->get(), "Title");
            hidden_.push_back(*screen);
        }
    }
    if (hidden_.empty()) {
        return;
    }
    for (const ObjectRef* backdrop : {&match->outside_tiles, &match->declaration}) {
        if (is_shown(*backdrop)) {
            hidden_.push_back(*backdrop);
        }
    }
    for (const ObjectRef& object : hidden_) {
        set_shown(object, false);
    }
    pause_button_shown_ = is_shown(pause_button);
    set_shown(pause_button, false);
    // 3.
    match->place_final_position();
    for (const ObjectRef* shown :
         {&match->the_board, &match->player_1_stones, &match->player_2_stones}) {
        set_shown(*shown, true);
    }
    // 4.
    if (engine::Text* label = title.get()) {
        label->text = result_title;
    }
    set_shown(view, true);
    engine().claim_navigation_keys(*this);
}

template <class V>
void FinalPositionView<V>::back() {
    MatchController<V>* match = controller.get();
    if (!is_shown(view) || match == nullptr) {
        return;
    }
    set_shown(view, false);
    for (const ObjectRef* hidden :
         {&match->the_board, &match->player_1_stones, &match->player_2_stones}) {
        set_shown(*hidden, false);
    }
    for (const ObjectRef& object : hidden_) {
        set_shown(object, true);
    }
    hidden_.clear();
    set_shown(pause_button, pause_button_shown_);
}

template <class V>
void FinalPositionView<V>::update() {
    bool leave = engine().pointer().released_on_scene();
    for (const engine::Key key : engine().claimed_keys_this_frame()) {
        leave = leave || key == engine::Key::Enter || key == engine::Key::Space;
    }
    if (leave) {
        back();
    }
}

// The view: a bar where the game view's title bar stood, with the result's title and "The
// final position", and a Back button at the foot, where the counters stood.
template <class V>
FinalPositionView<V>& add_final_position_view(engine::GameObject& results,
                                              MatchController<V>& controller,
                                              engine::GameObject& pause_button) {
    engine::GameObject& view = results.add_child(std::string(final_position::kView));
    const engine::Anchors top{engine::Anchor::Centre, engine::Anchor::Start};
    engine::GameObject& bar = view.add_child("Bar");
    ui::add_panel(bar, {{340.0f, 0.0f}, {520.0f, 96.0f}}, ui::kPanelColour, false).anchors = top;
    engine::Text& title = ui::add_text(bar, "Title", {{340.0f, 5.0f}, {520.0f, 56.0f}}, "", 48.0f);
    title.anchors = top;
    ui::add_text(bar, "Subtitle", {{340.0f, 58.0f}, {520.0f, 36.0f}},
                 // TRANSLATORS: a subtitle: the board as the finished game left it.
                 engine::shown_text("The final position"), ui::kMinFontSize)
        .anchors = top;
    engine::Button& back =
        ui::add_button(view, std::string(final_position::kBack),
                       // TRANSLATORS: a button that goes back to the page before.
                       {{450.0f, 1104.0f}, {300.0f, 88.0f}}, engine::shown_text("Back"));
    back.anchors = {engine::Anchor::Centre, engine::Anchor::End};
    back.cancel = true;
    view.set_active(false);

    auto& behaviour = view.add_component<FinalPositionView<V>>();
    behaviour.controller = engine::Ref<MatchController<V>>(&controller);
    behaviour.view = engine::Ref<engine::GameObject>(&view);
    behaviour.pause_button = engine::Ref<engine::GameObject>(&pause_button);
    behaviour.title = engine::Ref<engine::Text>(&title);
    back.add_call(behaviour, &FinalPositionView<V>::back);
    return behaviour;
}

template class FinalPositionView<Game12>;
template class FinalPositionView<Game15>;
template FinalPositionView<Game12>& add_final_position_view(engine::GameObject&,
                                                            MatchController<Game12>&,
                                                            engine::GameObject&);
template FinalPositionView<Game15>& add_final_position_view(engine::GameObject&,
                                                            MatchController<Game15>&,
                                                            engine::GameObject&);

}  // namespace alq

// final_position.hpp: the final position of a match that has ended. A result page's "See the
// board" button hides the page and its backdrop and shows the board as the match left it, with
// the last move marked and nothing playable; its "Back" button, Escape, Enter or a tap anywhere
// returns to the result page. The result itself (its log line, sound and page) is the match
// controller's and is not touched.
#pragma once

#include <string_view>
#include <vector>

#include "match/match_controller.hpp"
#include "engine/object.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"

namespace alq {

// The view's object names, for tests and scripts.
namespace final_position {
inline constexpr std::string_view kView = "FinalPosition";
inline constexpr std::string_view kSeeBoard = "SeeBoard";
inline constexpr std::string_view kBack = "Back";
// TRANSLATORS: a button on the result page that shows the final position.
inline constexpr std::string_view kSeeBoardLabel = engine::shown_text("See the board");
}  // namespace final_position

// Sits on the view's own object (its bar and Back button), so it runs only while the view
// shows. While it shows it holds the navigation keys, so the board cursor cannot move over a
// board where nothing can be played.
template <class V>
class FinalPositionView : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<MatchController<V>> controller;
    ObjectRef view;                   // this object: the bar and the Back button
    ObjectRef pause_button;           // the game view's, hidden while the view shows
    engine::Ref<engine::Text> title;  // the bar's title: the result page's own title

    // From a result page: hides it and its backdrop and banner, and shows the board with the
    // stones where the match left them, and this view. Does nothing before the match ends.
    void see_board();
    // Back to the result page that was shown, as it was.
    void back();
    // A tap on the board, Enter or Space goes back.
    void update() override;

private:
    std::vector<ObjectRef> hidden_;  // what see_board hid, shown again by back
    bool pause_button_shown_ = false;
};

// Adds the view under `results` (after the result pages, so it lies above them), hidden. The
// result pages' "See the board" buttons call see_board.
template <class V>
FinalPositionView<V>& add_final_position_view(engine::GameObject& results,
                                              MatchController<V>& controller,
                                              engine::GameObject& pause_button);

extern template class FinalPositionView<Game12>;
extern template class FinalPositionView<Game15>;

}  // namespace alq

// move_list_page.hpp: the page that lists the game's moves so far in the points' names,
// numbered, two moves to a line (White's, then Black's). The pause page and every result page
// open it; its "Back" button, or Escape, returns to the page it was opened from. A long game
// turns over in pages of lines, "Earlier" and "Later", and opens on its latest moves.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_controller.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

#include "engine/translation.hpp"

namespace alq {

// The page's object names and its words, for tests and scripts.
namespace move_list_page {
inline constexpr std::string_view kPage = "MovesPage";
inline constexpr std::string_view kOpen = "Moves";
inline constexpr std::string_view kOpenLabel = engine::shown_text("Moves");
inline constexpr std::string_view kList = "MoveList";
inline constexpr std::string_view kEarlier = engine::shown_text("Earlier");
inline constexpr std::string_view kLater = engine::shown_text("Later");
inline constexpr std::string_view kBack = engine::shown_text("Back");
inline constexpr std::string_view kNoMoves = engine::shown_text("No moves yet");
// Lines of the list that the page shows at once.
inline constexpr int kLinesShown = 10;
// The list's font, and the height of its lines, in the canvas's units.
inline constexpr float kFontSize = 40.0f;
inline constexpr float kLineHeight = 48.0f;
}  // namespace move_list_page

// Sits on the page. The list is read from the match whenever the page shows, so it is the game
// as it stands.
class MoveListPage : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // The match's move list (MatchController::move_list); none once the match is gone.
    std::function<std::vector<std::string>()> read_list;
    engine::Ref<engine::Text> list;
    engine::Ref<engine::Button> earlier;
    engine::Ref<engine::Button> later;

    // Hides `from` (the pause page or a result page) and shows this page at the latest moves.
    void open_from(engine::GameObject& from);
    // Hides this page and shows again the page it was opened from.
    void back();
    // One page of lines nearer the first move, or nearer the last.
    void show_earlier();
    void show_later();
    // The lines shown now, one to a text line; "No moves yet" before the first move.
    std::string shown_text() const;
    // Keeps the text and the page buttons in step with the list.
    void update() override;

private:
    std::vector<std::string> lines() const;
    int line_count() const;
    ObjectRef from_;
    int first_line_ = 0;
};

// A click on `button` opens `page` from `from` (the pause page or a result page).
void open_move_list_from(engine::Button& button, MoveListPage& page, engine::GameObject& from);

// Adds the page, hidden, as the last child of `canvas`. The pages that open it call open_from.
template <class V>
MoveListPage& add_move_list_page(engine::GameObject& canvas, MatchController<V>& controller);

}  // namespace alq

// announcer.hpp: what a screen reader says about a match, put into words for the engine's
// announcements (Engine::announce): each move as it is played ("White: c2 to c3", "Black jumps
// d4 to d2 and captures d3"), whose turn it is and the computer thinking (the status line's
// words, as they change), the stone picked, a hint once it is worked out, the result and its
// reason, and the point under the keyboard's cursor with what stands there ("c3, empty"). Every
// text goes through engine::tr, in the points' names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_controller.hpp"
#include "engine/object.hpp"
#include "scenes/board_cursor.hpp"

namespace alq {

// `text` with each "{}" replaced by the next of `words`, in order; a "{}" beyond the words
// stays as it is.
std::string fill_placeholders(std::string_view text, std::initializer_list<std::string_view> words);

// The announcement of a move: "White: c2 to c3", or for a jump over `over` (empty for a
// step) "Black jumps d4 to d2 and captures d3".
std::string move_announcement(bool white, std::string_view from, std::string_view to,
                              std::string_view over);
// The announcement of a hint: "Hint: c2 to c3", "Hint: jump d4 to d2 and capture d3".
std::string hint_announcement(std::string_view from, std::string_view to, std::string_view over);
// What the cursor's point holds: "c3, empty", "c2, white stone", "c4, black stone".
std::string point_announcement(std::string_view point, bool has_stone, bool white);

// What the announcer reads of a match in one frame, whichever the variant.
struct MatchNews {
    const std::vector<PlayedMove>* moves = nullptr;  // the moves so far
    bool black_opened = false;                       // Black made the first of them
    bool ended = false;
    std::vector<const engine::GameObject*> result_screens;  // shown
    TurnStatus status;
    const void* picked = nullptr;  // the stone a person has picked (its identity), or none
    CellIndex picked_at{};
    std::optional<PlayedMove> hint;
    std::optional<CellIndex> cursor;  // the keyboard cursor's point, while its ring shows
    bool cursor_stone = false;        // a stone stands there
    bool cursor_white = false;
    std::string (*point_name)(int, int) = nullptr;  // the variant's names of points
};

// Sits on the board scene's canvas, which stays shown, and reads the match once a frame, after
// its turn loop: each change it sees becomes one announcement.
class Announcer : public engine::Behaviour {
public:
    // The match as it is now; none once the match is gone.
    std::function<std::optional<MatchNews>()> read;

    void update() override;

private:
    std::size_t moves_said_ = 0;
    std::optional<TurnStatus> status_said_;
    const void* picked_said_ = nullptr;
    bool hint_said_ = false;
    bool result_said_ = false;
    std::optional<CellIndex> cursor_said_;
};

// Adds the announcer to the scene's canvas object.
template <class V>
Announcer& add_announcer(engine::GameObject& canvas, MatchController<V>& controller);

}  // namespace alq

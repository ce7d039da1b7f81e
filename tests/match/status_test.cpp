// status_test.cpp: the game view's status line and the final position, in live scenes of both
// variants. The status line says whose move it is in the words of the mode, with a stone of that
// side's colour, and shows nothing while a page hides the board or once the match is over. "See
// the board" shows the final position with the last move marked and nothing playable, and each
// way back (the Back button, Escape, Enter, a tap) returns to the result page exactly as it was,
// in both modes (both pause menus).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>

#include "live_match.hpp"
#include "engine/look.hpp"
#include "scenes/board_cursor.hpp"
#include "scenes/final_position.hpp"
#include "scenes/status_line.hpp"
#include "shell/PauseMenu.hpp"

namespace alq::testing {
namespace {

using board_marks::kLastFrom;
using board_marks::kLastTaken;
using board_marks::kLastTo;

// What the status line shows: its text, or "none" when it is hidden.
std::string status_shown(const engine::Engine& engine) {
    const std::optional<std::string_view> text = shown_status_text(engine);
    return text ? std::string(*text) : "none";
}

// The colour of the status line's stone, as drawn.
engine::Colour status_stone_colour(const engine::Engine& engine) {
    const engine::GameObject* line = engine.find(status_line::kLine);
    for (int c = 0; line != nullptr && c < line->child_count(); ++c) {
        if (line->child(c)->name() == status_line::kStone) {
            return line->child(c)->get_component<engine::Panel>()->colour;
        }
    }
    ADD_FAILURE() << "no status stone shows";
    return {};
}

template <class V>
engine::Colour stone_colour(const LiveMatch<V>& live, bool white) {
    return object_of(*live.stones(white).front())->template get_component<engine::Look>()->colour;
}

template <class V>
void expect_status(LiveMatch<V>& live, const std::string& text, std::optional<bool> white) {
    EXPECT_EQ(status_shown(live.engine()), text);
    EXPECT_EQ(turn_status_text(live.match().turn_status()), text == "none" ? "" : text)
        << "the line shows what the match says";
    if (white) {
        const engine::Colour shown = status_stone_colour(live.engine());
        const engine::Colour stone = stone_colour(live, *white);
        EXPECT_EQ(std::tie(shown.r, shown.g, shown.b), std::tie(stone.r, stone.g, stone.b))
            << "the stone beside the words is " << (*white ? "white" : "black");
    }
}

template <class V>
PauseMenuBase& pause_menu(LiveMatch<V>& live) {
    auto* pause = live.engine().template find_first_of_kind<PauseMenuBase>();
    EXPECT_NE(pause, nullptr);
    return *pause;
}

template <class V>
class StatusLineTest : public ::testing::Test {};
TYPED_TEST_SUITE(StatusLineTest, BothVariants, VariantName);

// Face to face: the side to move by its colour; from the move on, through its glide, the side
// whose move comes next; nothing while paused or while the rules are open.
TYPED_TEST(StatusLineTest, FaceToFaceNamesTheSideToMove) {
    using V = TypeParam;
    LiveMatch<V> live({.face_to_face = true});
    auto& match = live.match();
    expect_status(live, "White to move", true);
    live.tap_cell(V::centre_x, V::centre_z + 1);
    live.tap_cell(V::centre_x, V::centre_z);
    ASSERT_TRUE(match.is_moving);
    while (match.is_moving) {
        expect_status(live, "Black to move", false);
        live.step();
    }
    expect_status(live, "Black to move", false);

    PauseMenuBase& pause = pause_menu(live);
    pause.pause();
    live.step();
    expect_status(live, "none", std::nullopt);
    pause.resume();
    live.step();
    expect_status(live, "Black to move", false);
    pause.rules();
    live.step();
    expect_status(live, "none", std::nullopt);
    pause.rules();
    live.step();
    expect_status(live, "Black to move", false);
}

struct ComputerCase {
    const char* name;
    bool expert;
};

// Against the computer, frame by frame: "Your move" with a white stone while the person's tap
// would be taken, a stone picked or not; from the person's move until the computer's stone
// arrives, with a black stone, "The computer is thinking" in the frames in which the Expert
// thinks about its move (from the frame of the person's move on) and "The computer is moving"
// in all others.
TYPED_TEST(StatusLineTest, AgainstTheComputerSaysWhatItDoes) {
    using V = TypeParam;
    for (const ComputerCase opponent : {ComputerCase{"a level", false}, {"the Expert", true}}) {
        SCOPED_TRACE(opponent.name);
        LiveMatch<V> live({.face_to_face = false, .expert = opponent.expert});
        live.engine().set_random_factory(constant_factory(0.0));
        auto& match = live.match();
        expect_status(live, "Your move", true);
        live.tap_cell(V::centre_x, V::centre_z + 1);
        ASSERT_NE(match.selected_stone, nullptr);
        expect_status(live, "Your move", true);
        live.tap_cell(V::centre_x, V::centre_z);
        ASSERT_TRUE(match.is_moving);
        std::map<std::string, int> frames_shown;
        for (int frame = 0; frame < 5000 && !(match.is_white_turn && match.is_settled()); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " after the move");
            const bool thinks = opponent.expert && match.expert_thinking();
            const std::string said = thinks ? "The computer is thinking" : "The computer is moving";
            expect_status(live, said, false);
            ++frames_shown[said];
            live.step();
        }
        expect_status(live, "Your move", true);
        EXPECT_GT(frames_shown["The computer is moving"], 0) << "its stone glides";
        EXPECT_EQ(frames_shown["The computer is thinking"] > 0, opponent.expert);
    }
}

// While the person has a stone picked and the Expert works out a hint, the person's tap would
// still be taken: the line says "Your move", never that the computer thinks.
TYPED_TEST(StatusLineTest, AHintUnderWayIsStillThePersonsMove) {
    using V = TypeParam;
    LiveMatch<V> live({.face_to_face = false, .expert = true});
    auto& match = live.match();
    live.tap_cell(V::centre_x, V::centre_z + 1);
    ASSERT_NE(match.selected_stone, nullptr);
    match.request_hint();
    ASSERT_TRUE(match.expert_thinking());
    for (int frame = 0; frame < 5000 && match.expert_thinking(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the hint");
        expect_status(live, "Your move", true);
        live.step();
    }
    EXPECT_TRUE(match.hint_move.has_value());
    expect_status(live, "Your move", true);
}

// The positions in which white's jump takes black's last stone.
template <class V>
struct LastCapture;
template <>
struct LastCapture<Game12> {
    static constexpr const char* position = "...../...../..BW./...../W.... w";
    static constexpr CellIndex from{2, 3};
    static constexpr CellIndex taken{2, 2};
    static constexpr CellIndex to{2, 1};
};
template <>
struct LastCapture<Game15> {
    static constexpr const char* position = "-...-/...../...../..BW./...../W..../-...- w";
    static constexpr CellIndex from{3, 3};
    static constexpr CellIndex taken{3, 2};
    static constexpr CellIndex to{3, 1};
};

// Which objects of the scene show, by a path of names.
std::map<std::string, bool> shown_objects(const engine::Engine& engine) {
    std::map<std::string, bool> shown;
    engine.for_each_object([&](engine::GameObject& object) {
        std::string path = object.name();
        for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
            path = up->name() + "/" + path;
        }
        // Same-named siblings (the hint marks) are told apart by their order.
        int same = 0;
        while (shown.count(path + "#" + std::to_string(same)) != 0) {
            ++same;
        }
        shown[path + "#" + std::to_string(same)] = object.active_in_hierarchy();
        return true;
    });
    return shown;
}

// The names of the shown buttons, in scene order.
std::vector<std::string> shown_buttons(const engine::Engine& engine) {
    std::vector<std::string> names;
    engine.for_each_object([&](engine::GameObject& object) {
        if (object.active_in_hierarchy() && object.get_component<engine::Button>() != nullptr) {
            names.push_back(object.name());
        }
        return true;
    });
    return names;
}

// Taps the middle of the button on the shown object `name`, as a person would, and runs the
// frame.
template <class V>
void press(LiveMatch<V>& live, std::string_view name) {
    engine::GameObject* object = live.engine().find(name);
    ASSERT_NE(object, nullptr) << "no shown object " << name;
    const auto* button = object->get_component<engine::Button>();
    ASSERT_NE(button, nullptr) << name << " is no button";
    live.backend.tap(button->screen_rect(live.engine().screen_size()).center());
    live.step();
}

template <class V>
void press_key(LiveMatch<V>& live, engine::Key key) {
    live.engine().key_pressed(key);
    live.step();
}

// The text of the final position's bar title, or "(none)" when the view does not show.
std::string final_view_title(engine::Engine& engine) {
    const engine::GameObject* view = engine.find(final_position::kView);
    if (view == nullptr) {
        return "(none)";
    }
    for (int c = 0; c < view->child_count(); ++c) {
        const engine::GameObject* bar = view->child(c);
        for (int t = 0; bar->name() == "Bar" && t < bar->child_count(); ++t) {
            const engine::GameObject* label = bar->child(t);
            if (label->name() == "Title" && label->get_component<engine::Text>() != nullptr) {
                return label->get_component<engine::Text>()->text;
            }
        }
    }
    return "(none)";
}

template <class V>
class FinalPositionTest : public ::testing::Test {};
TYPED_TEST_SUITE(FinalPositionTest, BothVariants, VariantName);

// Step 1. White's jump takes black's last stone: the result page shows, its sound plays and its
//         log line is written, once; no status line and no pause button.
// Step 2. See the board: no result page, backdrop or banner; the board and both groups show,
//         the capturing stone on its point (its glide was cut short by the end), the last move
//         marked with the point of the capture; no status line; the only button is Back; the
//         bar's title is the result page's.
// Step 3. Nothing is playable: arrow keys show no board cursor, and frames change nothing.
// Step 4. Each way back returns to exactly the result page's scene, and See the board works
//         again after it; the result was declared once through all of it.
TYPED_TEST(FinalPositionTest, SeeTheBoardAndEachWayBack) {
    using V = TypeParam;
    using Capture = LastCapture<V>;
    for (const bool face_to_face : {false, true}) {
        SCOPED_TRACE(face_to_face ? "face to face" : "against the computer");
        LiveMatch<V> live({.face_to_face = face_to_face});
        auto& match = live.match();
        ASSERT_TRUE(live.install(Capture::position));
        // 1.
        live.tap_cell(Capture::from);
        live.tap_cell(Capture::to);
        ASSERT_EQ(match.result, MatchResult::White);
        ASSERT_TRUE(match.is_moving) << "the end comes before the glide ends";
        const std::string screen = face_to_face ? "Player1Win" : "WinMenu";
        const std::string title = face_to_face ? "White wins!" : "You win!";
        ASSERT_EQ(live.shown_screens(), std::vector<std::string>{screen});
        EXPECT_EQ(live.engine().find("PauseButton"), nullptr)
            << "a pause button on the result screen, from its first frame";
        live.step();
        expect_status(live, "none", std::nullopt);
        const std::map<std::string, bool> result_page = shown_objects(live.engine());
        const std::string board_text = live.board_text();
        StoneOf<V>* mover = live.stone_at(Capture::to[0], Capture::to[1]);
        ASSERT_NE(mover, nullptr);

        const std::function<void()> ways_back[] = {
            [&] { press(live, final_position::kBack); },
            [&] { press_key(live, engine::Key::Escape); },
            [&] { press_key(live, engine::Key::Enter); },
            [&] { live.tap_cell(Capture::from); },
            [&] { live.tap_between_points(0, 0); },
        };
        const char* const way_names[] = {"Back", "Escape", "Enter", "a tap on a point",
                                         "a tap between points"};
        for (int way = 0; way < 5; ++way) {
            SCOPED_TRACE(way_names[way]);
            // 2.
            press(live, final_position::kSeeBoard);
            EXPECT_TRUE(live.shown_screens().empty());
            EXPECT_FALSE(match.outside_tiles->active_in_hierarchy());
            EXPECT_FALSE(match.declaration->active_in_hierarchy());
            for (const auto* shown :
                 {&match.the_board, &match.player_1_stones, &match.player_2_stones}) {
                EXPECT_TRUE((*shown)->active_in_hierarchy());
            }
            EXPECT_EQ(object_of(*mover)->position(),
                      world_of_cell<V>(Capture::to[0], Capture::to[1]));
            EXPECT_EQ(live.marked_cells(kLastFrom), std::vector<CellIndex>{Capture::from});
            EXPECT_EQ(live.marked_cells(kLastTo), std::vector<CellIndex>{Capture::to});
            EXPECT_EQ(live.marked_cells(kLastTaken), std::vector<CellIndex>{Capture::taken});
            expect_status(live, "none", std::nullopt);
            EXPECT_EQ(shown_buttons(live.engine()),
                      std::vector<std::string>{std::string(final_position::kBack)});
            EXPECT_EQ(final_view_title(live.engine()), title);
            // 3.
            press_key(live, engine::Key::Left);
            press_key(live, engine::Key::Up);
            live.step(30);
            const engine::GameObject* cursor = live.engine().find(kBoardCursorName);
            EXPECT_EQ(cursor, nullptr) << "a board cursor over a finished board";
            EXPECT_EQ(live.board_text(), board_text);
            EXPECT_EQ(match.result, MatchResult::White);
            // 4.
            ways_back[way]();
            EXPECT_EQ(shown_objects(live.engine()), result_page);
            EXPECT_EQ(live.board_text(), board_text);
        }
        EXPECT_EQ(live.log_count(kWhiteWins), 1);
        EXPECT_EQ(live.plays_of(kWinClip), 1);
    }
}

// A match that ends with no glide under way (the side to move is shut in) shows its last
// completed move.
TYPED_TEST(FinalPositionTest, BlockedEndShowsTheLastCompletedMove) {
    using V = TypeParam;
    LiveMatch<V> live({.face_to_face = true});
    const char* position = std::is_same_v<V, Game12>
                               ? "WBB../BB.../B..../..B../..... b"
                               : "-WBB-/.BB../.B.../...B./...../...../-...- b";
    const CellIndex from = std::is_same_v<V, Game12> ? CellIndex{3, 2} : CellIndex{3, 3};
    const CellIndex to = std::is_same_v<V, Game12> ? CellIndex{2, 2} : CellIndex{2, 3};
    ASSERT_TRUE(live.install(position));
    live.play(from, to);
    ASSERT_EQ(live.match().why, EndReason::Blocked);
    press(live, final_position::kSeeBoard);
    EXPECT_EQ(live.marked_cells(kLastFrom), std::vector<CellIndex>{from});
    EXPECT_EQ(live.marked_cells(kLastTo), std::vector<CellIndex>{to});
    EXPECT_TRUE(live.marked_cells(kLastTaken).empty()) << "the last move was a step";
    EXPECT_LT(glm::distance(object_of(*live.stone_at(to[0], to[1]))->position(),
                            world_of_cell<V>(to[0], to[1])),
              1e-4f)
        << "the stone arrived (to within the glide's last step) before the end";
}

}  // namespace
}  // namespace alq::testing

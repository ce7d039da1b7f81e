// live_match.hpp: a board scene running on the headless backend, for the match tests. The run's
// settings object (and an audio manager with short clips) wakes first in a scene of its own,
// takes the chosen mode and difficulty, and the board scene then loads and runs its first frame.
// Taps go to the screen points of world positions through the main camera, as a person's would.
//
// The settings and audio manager's `Instance` handles are class-wide, so only one LiveMatch may
// be alive at a time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "match/match_controller.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/random.hpp"
#include "engine/widgets.hpp"
#include "match/geometry.hpp"
#include "rules/notation.hpp"
#include "scenes/board_marks.hpp"
#include "scenes/board_scenes.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq::testing {

// The two board scenes of each variant.
template <class V>
struct BoardSceneNames;
template <>
struct BoardSceneNames<Game12> {
    static constexpr std::string_view against_computer = "_SCENE_";
    static constexpr std::string_view face_to_face = "_SCENE_Face_To_Face";
};
template <>
struct BoardSceneNames<Game15> {
    static constexpr std::string_view against_computer = "Bead_15";
    static constexpr std::string_view face_to_face = "Bead_15_Face_To_Face";
};

// The clips of the test audio manager.
inline constexpr std::string_view kWinClip = "win-clip";
inline constexpr std::string_view kLossClip = "loss-clip";
inline constexpr std::string_view kDrawClip = "draw-clip";
inline constexpr std::string_view kMusicClip = "music-clip";

// The debug-log lines of the three results.
inline constexpr const char* kWhiteWins = "PLAYER1 WINNSSSS !!!!!!!!!!!!";
inline constexpr const char* kBlackWins = "AI WINSSSSSSS !!!!!!!!!!!!!!";
inline constexpr const char* kDrawn = "DRAW";

// The scene that holds only the run-long objects: the settings and the audio manager.
inline constexpr std::string_view kRunObjectsScene = "MatchTestRunObjects";

// A factory whose every source draws from its own seed, taken in turn from one generator seeded
// with `seed`: a run replays exactly, and no two searches share their draws.
inline engine::RandomFactory seeded_factory(std::uint64_t seed) {
    auto seeds = std::make_shared<engine::SeededRandom>(seed);
    return [seeds]() -> std::unique_ptr<engine::RandomSource> {
        return std::make_unique<engine::SeededRandom>(
            static_cast<std::uint64_t>(seeds->next() * 9007199254740992.0));
    };
}

// A factory whose sources always draw `value`: with 0 the computer accepts every candidate that
// scores at least as well as the best so far, with 0.99 none.
inline engine::RandomFactory constant_factory(double value) {
    return [value] { return std::make_unique<engine::ConstantRandom>(value); };
}

// How a match is started.
struct MatchSetup {
    bool face_to_face = true;           // the settings' mode; it also picks the scene of that mode
    std::int32_t difficulty = 1;        // the settings' level, 0 to 3
    bool expert = false;                // the settings' Expert choice
    bool with_settings = true;          // false: no settings object and no audio manager at all
    double time_step = 1.0 / 60.0;      // seconds per frame
    glm::vec2 screen{1280.0f, 720.0f};  // the window, in pixels
};

// The tray slot on which the n-th captured stone of a colour (n from 0) is parked: captured
// white stones of the 12 game fill their tray from its first slot upward, all others from the
// last slot downward.
template <class V>
int parking_slot(bool captured_white, int n) {
    if (captured_white && std::is_same_v<V, Game12>) {
        return n;
    }
    return V::stones_per_side - 1 - n;
}

// The capture adjustment of a stone of `value` (+10 black, -10 white) taken from a point of
// weight `weight`: capturing it lowers the controller's balance by this much.
inline std::int32_t capture_adjustment(std::int32_t value, std::int32_t weight) {
    return value < 0 ? -(weight + 10) : weight + 10;
}

// One board scene of variant V with its match controller, on its own headless backend.
template <class V>
class LiveMatch {
public:
    using Controller = MatchController<V>;
    using Stone = StoneOf<V>;

    explicit LiveMatch(MatchSetup setup = {})
        : backend(engine::headless::HeadlessConfig{setup.time_step, setup.screen}),
          setup_(setup),
          scene_(setup.face_to_face ? BoardSceneNames<V>::face_to_face
                                    : BoardSceneNames<V>::against_computer) {
        engine::Engine& engine = backend.engine();
        register_board_scenes(engine);
        engine.register_scene(std::string(kRunObjectsScene), build_run_objects);
        if (setup.with_settings) {
            engine.load_scene_now(kRunObjectsScene);
            backend.step();
            GlobalControlScript& settings = *GlobalControlScript::Instance;
            settings.face_to_face = setup.face_to_face;
            settings.difficulty = setup.difficulty;
            settings.expert = setup.expert;
        }
        load_board();
    }
    LiveMatch(const LiveMatch&) = delete;
    LiveMatch& operator=(const LiveMatch&) = delete;

    engine::headless::HeadlessBackend backend;

    engine::Engine& engine() { return backend.engine(); }
    const std::string& scene() const { return scene_; }
    // The board scene's controller, shown or hidden; a test that lost it fails.
    Controller& match() const {
        Controller* live = controller_.get();
        EXPECT_NE(live, nullptr) << "the board scene has no match controller";
        return *live;
    }
    bool has_controller() const { return controller_.get() != nullptr; }

    // Loads the board scene again: a new match with the same settings and audio manager.
    void restart() { load_board(); }

    // The scene's stones of one side, in the order of their group.
    const std::vector<Stone*>& stones(bool white) const { return white ? white_ : black_; }
    // Where each of those stones stood in the scene before the setup moved it onto the board.
    const std::vector<glm::vec3>& tray_positions(bool white) const {
        return white ? white_tray_ : black_tray_;
    }
    Stone* stone_at(int x, int z) const { return match().stones_on_board[x][z]; }

    // The world position of the scene's board point on cell (x, z), if it has one.
    std::optional<glm::vec3> point_position(int x, int z) const {
        for (const auto& edge : match().edges) {
            const engine::GameObject* point = edge.get();
            if (point != nullptr &&
                Controller::get_index_from_position(point->position().x, point->position().z) ==
                    CellIndex{x, z}) {
                return point->position();
            }
        }
        return std::nullopt;
    }

    // Taps the screen point of a world position and runs that frame.
    bool tap_at(glm::vec3 world) {
        const bool tapped = backend.tap_world(world);
        EXPECT_TRUE(tapped) << "no screen point for (" << world.x << ", " << world.y << ", "
                            << world.z << ")";
        backend.step();
        return tapped;
    }
    // Taps the board point on cell (x, z) and runs that frame.
    bool tap_cell(int x, int z) {
        const std::optional<glm::vec3> point = point_position(x, z);
        EXPECT_TRUE(point.has_value()) << "no board point on (" << x << ", " << z << ")";
        return point.has_value() && tap_at(*point);
    }
    bool tap_cell(CellIndex cell) { return tap_cell(cell[0], cell[1]); }
    // Taps the board's surface in the middle of the square whose top left point is (x, z):
    // a hit that is more than the pick radius from every point and stone.
    bool tap_between_points(int x, int z) {
        glm::vec3 corner = world_of_cell<V>(x, z);
        glm::vec3 opposite = world_of_cell<V>(x + 1, z + 1);
        glm::vec3 middle = (corner + opposite) * 0.5f;
        middle.y = 0.4f;
        return tap_at(middle);
    }

    void step(int frames = 1) { backend.step_frames(frames); }

    // Runs frames until a person may act (nothing glides and it is a person's turn) or the
    // match has ended. Returns the frames run; a match that does not settle fails the test.
    int settle(int limit = 2000) {
        for (int frame = 0; frame <= limit; ++frame) {
            const Controller& m = match();
            if (m.result != MatchResult::None || (m.is_settled() && m.person_to_move())) {
                return frame;
            }
            if (frame < limit) {
                backend.step();
            }
        }
        ADD_FAILURE() << "the match did not settle within " << limit << " frames";
        return -1;
    }

    // A person's move by two taps, then the frames until a person may act again.
    void play(CellIndex from, CellIndex to) {
        tap_cell(from);
        tap_cell(to);
        settle();
    }

    // Installs a position, written in the position notation, into the running match. The grid
    // is emptied; the scene's stones go onto the position's stones in row-major order (each
    // side's stones in group order), standing at their points at rest height; every stone left
    // over is out of play, parked on its tray as a capture in play would park it, with the
    // capture counters to match. The side to move comes from the text; nothing is picked or
    // gliding and no move has been played, the balance `value` is `value`, and the quiet-move
    // count is 0.
    bool install(std::string_view text, std::int32_t value = 0) {
        std::string error;
        std::optional<Position<V>> position = Position<V>::parse(text, error);
        if (!position) {
            ADD_FAILURE() << "bad position '" << text << "': " << error;
            return false;
        }
        Controller& m = match();
        m.stones_on_board = {};
        m.index_1 = -1;
        m.index_2 = -1;
        std::size_t next[2] = {0, 0};  // [0] black, [1] white
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                const char letter = position->cell(x, z);
                if (letter != 'W' && letter != 'B') {
                    continue;
                }
                const bool white = letter == 'W';
                const std::vector<Stone*>& side = stones(white);
                std::size_t& taken = next[white ? 1 : 0];
                if (taken >= side.size()) {
                    ADD_FAILURE() << "more stones than a side has in '" << text << "'";
                    return false;
                }
                Stone& stone = *side[taken++];
                m.stones_on_board[x][z] = &stone;
                stone.set_position(x, z);
                stone.is_active = true;
                stone.animating = false;
                object_of(stone)->set_position(world_of_cell<V>(x, z));
            }
        }
        for (const bool white : {false, true}) {
            const std::vector<Stone*>& side = stones(white);
            std::int32_t& counter = white ? m.index_2 : m.index_1;
            const std::vector<glm::vec3>& slots =
                white ? m.player_stones_2_pos : m.player_stones_1_pos;
            for (std::size_t k = next[white ? 1 : 0]; k < side.size(); ++k) {
                ++counter;
                side[k]->is_active = false;
                side[k]->animating = false;
                object_of(*side[k])->set_position(slots.at(parking_slot<V>(white, counter)));
            }
        }
        m.is_white_turn = position->side_to_move() == -1;
        m.selected_stone = nullptr;
        m.is_moving = false;
        m.last_captured = nullptr;
        m.gliding_move.reset();
        m.last_move.reset();
        m.ai_move.reset();
        m.value = value;
        m.quiet_moves = 0;
        return true;
    }

    // The grid in the position notation, with the side to move.
    std::string board_text() const {
        return Position<V>::format(match().board(), match().is_white_turn ? -1 : 1);
    }
    // The names of the result screens now shown.
    std::vector<std::string> shown_screens() const {
        std::vector<std::string> names;
        for (const engine::GameObject* screen : match().shown_result_screens()) {
            names.push_back(screen->name());
        }
        return names;
    }
    // The text of the "Why" line of the named result screen.
    std::string why_line(std::string_view screen_name) const {
        return screen_line(screen_name, kResultWhyLine);
    }
    // The text of the "Stats" line of the named result screen.
    std::string stats_line(std::string_view screen_name) const {
        return screen_line(screen_name, kResultStatsLine);
    }
    // The cells under the shown board marks of that name, in row-major order.
    std::vector<CellIndex> marked_cells(std::string_view mark_name) const {
        std::vector<CellIndex> cells;
        const engine::GameObject* board = match().the_board.get();
        for (int c = 0; board != nullptr && c < board->child_count(); ++c) {
            const engine::GameObject* group = board->child(c);
            for (int m = 0; group->name() == board_marks::kGroup && m < group->child_count(); ++m) {
                const engine::GameObject* mark = group->child(m);
                if (mark->name() == mark_name && mark->active_in_hierarchy()) {
                    cells.push_back(cell_of_world<V>(mark->position().x, mark->position().z));
                }
            }
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // The text of a stone-count label.
    std::string count_label(bool white) const {
        const engine::GameObject* holder =
            (white ? match().player_1_remain : match().player_2_remain).get();
        const auto* text = holder != nullptr ? holder->get_component<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "";
    }
    // How often a clip has been started on the headless audio device.
    int plays_of(std::string_view clip) {
        const std::vector<std::string> played = backend.audio().played_clips();
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    // How many debug-log lines equal `line`, or start with `prefix`.
    int log_count(std::string_view line) { return backend.log().count(line); }
    int log_count_starting(std::string_view prefix) {
        const auto& lines = backend.log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return std::string_view(l).substr(0, prefix.size()) == prefix;
        }));
    }

private:
    // The text of the line named `line_name` on the named result screen.
    std::string screen_line(std::string_view screen_name, std::string_view line_name) const {
        for (const auto* screen : {&match().win_menu, &match().loss_menu, &match().draw_menu,
                                   &match().player_1_win, &match().player_2_win}) {
            const engine::GameObject* object = screen->get();
            if (object == nullptr || object->name() != screen_name) {
                continue;
            }
            for (int c = 0; c < object->child_count(); ++c) {
                const engine::GameObject* child = object->child(c);
                if (child->name() == line_name) {
                    const auto* text = child->get_component<engine::Text>();
                    return text != nullptr ? text->text : "";
                }
            }
        }
        return "";
    }

    // The run-long objects: the settings, and an audio manager whose output sits beside it.
    static void build_run_objects(engine::Engine& engine) {
        engine.create_object("Settings").add_component<GlobalControlScript>();
        engine::GameObject& audio = engine.create_object("Audio");
        audio.add_component<engine::AudioOutput>();
        auto& manager = audio.add_component<AudioManager>();
        manager.win = engine::make_clip(std::string(kWinClip), 2.0);
        manager.loss = engine::make_clip(std::string(kLossClip), 2.0);
        manager.draw = engine::make_clip(std::string(kDrawClip), 2.0);
        manager.sounds = {engine::make_clip(std::string(kMusicClip), 3.0)};
    }

    // Loads the board scene, notes where the stones stand before the setup, and runs the first
    // frame, in which the match is laid out.
    void load_board() {
        engine::Engine& engine = backend.engine();
        ASSERT_TRUE(engine.load_scene_now(scene_));
        white_.clear();
        black_.clear();
        white_tray_.clear();
        black_tray_.clear();
        collect_group(MatchSceneNames<V>::player_1_stones, white_, white_tray_);
        collect_group(MatchSceneNames<V>::player_2_stones, black_, black_tray_);
        backend.step();
        controller_ = engine::Ref<Controller>(engine.find_first_of_kind<Controller>());
        ASSERT_TRUE(controller_) << "no match controller in " << scene_;
    }

    void collect_group(std::string_view name, std::vector<Stone*>& stones,
                       std::vector<glm::vec3>& trays) {
        engine::GameObject* group = backend.engine().find(name);
        ASSERT_NE(group, nullptr) << "no stone group " << name;
        for (int k = 0; k < group->child_count(); ++k) {
            engine::GameObject* child = group->child(k);
            stones.push_back(child->get_component<Stone>());
            trays.push_back(child->position());
        }
    }

    MatchSetup setup_;
    std::string scene_;
    engine::Ref<Controller> controller_;
    std::vector<Stone*> white_;
    std::vector<Stone*> black_;
    std::vector<glm::vec3> white_tray_;
    std::vector<glm::vec3> black_tray_;
};

// Names the variants in typed tests.
struct VariantName {
    template <class V>
    static std::string GetName(int) {
        return std::is_same_v<V, Game12> ? "Game12" : "Game15";
    }
};
using BothVariants = ::testing::Types<Game12, Game15>;

}  // namespace alq::testing

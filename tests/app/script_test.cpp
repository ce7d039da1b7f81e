// script_test.cpp: the script runner: whole matches in each board scene, exact replays with a
// seed, and its answers to malformed lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "match/geometry.hpp"
#include "engine/catalogue.hpp"
#include "rules/notation.hpp"

namespace alq::app {
namespace {

// The lines that `print` wrote, by their first word.
std::map<std::string, std::string> last_print(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        if (key == "board" || key == "value" || key == "result" || key == "why" || key == "shown" ||
            key == "moves" || key == "buttons" || key == "status") {
            fields[key] = space == std::string::npos ? "" : line.substr(space + 1);
        }
    }
    return fields;
}

// A session that records every line it runs, so the run can be replayed as a script.
class RecordedSession {
public:
    void run(const std::string& line) {
        script_ += line + '\n';
        std::optional<ScriptFailure> failure = session_.run_line(line);
        ASSERT_FALSE(failure.has_value()) << line << ": " << failure->message;
    }
    std::map<std::string, std::string> print() {
        const std::size_t start = out_.str().size();
        run("print");
        return last_print(out_.str().substr(start));
    }
    const std::string& script() const { return script_; }
    std::string output() const { return out_.str(); }

private:
    std::ostringstream out_;
    ScriptSession session_{out_};
    std::string script_;
};

// Plays one chosen move through script lines.
template <class V>
using MovePlayer = std::function<void(RecordedSession&, const MoveOf<V>&)>;

// Picks the stone and the point as two cell taps.
template <class V>
void play_by_cells(RecordedSession& session, const MoveOf<V>& move) {
    session.run("cell " + std::to_string(move.from_x) + " " + std::to_string(move.from_z));
    session.run("cell " + std::to_string(move.to_x) + " " + std::to_string(move.to_z));
}

// Plays by keys alone: walks the board cursor to the stone and presses Enter, then to the point
// and presses Enter. As the camera shows the board, up the screen is toward row 0 and right
// toward column 0; the first key only shows the cursor, at the centre.
template <class V>
MovePlayer<V> keyboard_player() {
    auto cursor = std::make_shared<std::optional<CellIndex>>();
    auto walk_and_press = [cursor](RecordedSession& session, std::int32_t x, std::int32_t z) {
        if (!*cursor) {
            session.run("key up");
            *cursor = CellIndex{V::rows / 2, V::columns / 2};
        }
        CellIndex& at = **cursor;
        for (; at[0] > x; --at[0]) {
            session.run("key up");
        }
        for (; at[0] < x; ++at[0]) {
            session.run("key down");
        }
        for (; at[1] > z; --at[1]) {
            session.run("key right");
        }
        for (; at[1] < z; ++at[1]) {
            session.run("key left");
        }
        session.run("key enter");
    };
    return [walk_and_press](RecordedSession& session, const MoveOf<V>& move) {
        walk_and_press(session, move.from_x, move.from_z);
        walk_and_press(session, move.to_x, move.to_z);
    };
}

// Plays the match of the loaded board scene to its end through script lines: for the person to
// move it picks a move of the position that `print` shows, captures first, and plays it with
// `play`; then it settles. Every move must change the position. Returns the result line.
template <class V>
std::string play_to_the_end(RecordedSession& session, unsigned chooser_seed,
                            const MovePlayer<V>& play = play_by_cells<V>) {
    std::mt19937 chooser(chooser_seed);
    std::string last_board;
    for (int turn = 0; turn < 400; ++turn) {
        std::map<std::string, std::string> state = session.print();
        if (state["result"] != "none") {
            EXPECT_EQ(state["status"], "none") << "a status line over the result";
            return state["result"];
        }
        // A person is to move: the status line names them.
        if (state["board"].back() == 'w') {
            EXPECT_TRUE(state["status"] == "Your move" || state["status"] == "White to move")
                << state["status"];
        } else {
            EXPECT_EQ(state["status"], "Black to move");
        }
        EXPECT_NE(state["board"], last_board) << "the last move was not played";
        last_board = state["board"];
        std::string error;
        std::optional<Position<V>> position = Position<V>::parse(state["board"], error);
        EXPECT_TRUE(position.has_value()) << error;
        RulesBoard<V> board;
        position->install(board);
        const MoveList<V> moves = board.all_moves(position->side_to_move());
        EXPECT_FALSE(moves.empty()) << "the match should have ended: " << state["board"];
        std::vector<MoveOf<V>> choices;
        for (const MoveOf<V>& move : moves) {
            if (move.removed_stone != nullptr) {
                choices.push_back(move);
            }
        }
        if (choices.empty()) {
            choices.assign(moves.begin(), moves.end());
        }
        play(session, choices[chooser() % choices.size()]);
        session.run("settle");
    }
    ADD_FAILURE() << "no result after 400 turns";
    return "none";
}

// Starts a board scene directly and plays its match to the end.
template <class V>
std::string play_match(RecordedSession& session, const std::string& scene, bool face_to_face,
                       unsigned chooser_seed) {
    session.run("seed 7");
    session.run("scene " + scene + " face_to_face=" + (face_to_face ? "1" : "0") + " difficulty=1");
    return play_to_the_end<V>(session, chooser_seed);
}

// A whole run as the application plays it: from the menu, a 12 game against the computer at
// medium strength to its end, then back to the menu, a 15 game face to face to its end, back to
// the menu again, and quit. With ALQ_WRITE_SCRIPTS set it writes the run's script there.
TEST(ScriptTest, WholeRunFromTheMenu) {
    RecordedSession session;
    for (const char* line : {"seed 11", "scene Menu", "click Play", "click Game12",
                             "click AgainstComputer", "slider DifficultySlider 2", "click Start"}) {
        session.run(line);
    }
    EXPECT_NE(play_to_the_end<Game12>(session, 5), "none");
    for (const char* line : {"click Menu", "click Play", "click Game15", "click FaceToFace"}) {
        session.run(line);
    }
    EXPECT_NE(play_to_the_end<Game15>(session, 5), "none");
    session.run("click Menu");
    std::map<std::string, std::string> state;
    const std::size_t start = session.output().size();
    session.run("print");
    EXPECT_NE(session.output().find("scene Menu", start), std::string::npos);
    session.run("click Quit");
    if (const char* folder = std::getenv("ALQ_WRITE_SCRIPTS")) {
        std::ofstream(std::string(folder) + "/whole_run.txt")
            << "# A whole run: from the menu, a 12 game against the computer, a 15 game face to\n"
               "# face, back to the menu, quit. Made by the script tests; replayed by them too.\n"
            << session.script();
    }
}

// The whole run kept in the repository replays to its end and quits.
TEST(ScriptTest, KeptWholeRunReplays) {
    std::ifstream file(ALQ_SCRIPTS_DIR "/whole_run.txt");
    ASSERT_TRUE(file.good());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(file, "whole_run.txt", out, err), 0) << err.str();
    const std::string text = out.str();
    std::istringstream lines(text);
    int ended = 0;
    for (std::string line; std::getline(lines, line);) {
        ended += line.rfind("why ", 0) == 0 && line != "why none";
    }
    EXPECT_EQ(ended, 2) << "both matches end, and print shows each end once";
    EXPECT_NE(text.find("scene Bead_15_Face_To_Face"), std::string::npos);
    EXPECT_NE(text.find("log: Quit Game\n"), std::string::npos);
}

// A whole 12 game face to face played by keys alone, which the kept script replays. With
// ALQ_WRITE_SCRIPTS set it writes the script there.
TEST(ScriptTest, KeyboardGameFaceToFace) {
    RecordedSession session;
    session.run("scene _SCENE_Face_To_Face face_to_face=1");
    EXPECT_NE(play_to_the_end<Game12>(session, 9, keyboard_player<Game12>()), "none");
    EXPECT_EQ(session.script().find("cell "), std::string::npos);
    if (const char* folder = std::getenv("ALQ_WRITE_SCRIPTS")) {
        std::ofstream(std::string(folder) + "/keyboard_game_12.txt")
            << "# A whole 12 game face to face played by keys alone: the arrow keys walk the\n"
               "# board cursor, Enter taps at it. Made by the script tests; replayed by them too.\n"
            << session.script();
    }
}

struct KeptKeysCase {
    const char* name;
    const char* file;
    // Lines that the run prints, and the last print's result.
    std::vector<std::string> printed;
    const char* result;
};

class KeptKeyboardScript : public ::testing::TestWithParam<KeptKeysCase> {};

// A kept keyboard script replays with nothing but keys after its first scene line, and ends
// where it should.
TEST_P(KeptKeyboardScript, ReplaysByKeysAlone) {
    const KeptKeysCase& kept = GetParam();
    std::ifstream file(std::string(ALQ_SCRIPTS_DIR) + "/" + kept.file);
    ASSERT_TRUE(file.good()) << kept.file;
    std::stringstream text;
    text << file.rdbuf();
    std::istringstream lines(text.str());
    int scenes = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string command = line.substr(0, line.find(' '));
        scenes += command == "scene";
        EXPECT_TRUE(command.empty() || command.front() == '#' || command == "key" ||
                    command == "settle" || command == "print" || command == "scene")
            << line;
    }
    EXPECT_EQ(scenes, 1);
    std::istringstream script(text.str());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(script, kept.file, out, err), 0) << err.str();
    for (const std::string& printed : kept.printed) {
        EXPECT_NE(out.str().find(printed + "\n"), std::string::npos) << printed;
    }
    EXPECT_EQ(last_print(out.str())["result"], kept.result);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeptKeyboardScript,
    ::testing::Values(KeptKeysCase{"Game12FaceToFace",
                                   "keyboard_game_12.txt",
                                   {"scene _SCENE_Face_To_Face", "why captured"},
                                   "white"},
                      KeptKeysCase{
                          "MenuTo15Game",
                          "keyboard_menu_to_15.txt",
                          {"scene Bead_15",
                           "settings difficulty=1 volume=1 beads_12_or_15=2 face_to_face=0"},
                          "none"}),
    [](const ::testing::TestParamInfo<KeptKeysCase>& info) {
        return std::string(info.param.name);
    });

struct MatchCase {
    const char* name;
    const char* scene;
    bool fifteen;
    bool face_to_face;
};

class WholeMatchTest : public ::testing::TestWithParam<MatchCase> {};

// A whole match ends with a result, and the recorded script, run again, prints the same lines.
TEST_P(WholeMatchTest, PlaysToTheEndAndReplaysExactly) {
    const MatchCase& match = GetParam();
    std::string script_text;
    std::string output;
    {
        // The run's settings object is class-wide: one run at a time.
        RecordedSession session;
        const std::string result =
            match.fifteen ? play_match<Game15>(session, match.scene, match.face_to_face, 3)
                          : play_match<Game12>(session, match.scene, match.face_to_face, 3);
        EXPECT_NE(result, "none");
        // The final position, and back to the result page.
        const std::string screen = session.print()["shown"];
        session.run("click SeeBoard");
        std::map<std::string, std::string> board = session.print();
        EXPECT_EQ(board["shown"], "");
        EXPECT_EQ(board["buttons"], "Back");
        EXPECT_EQ(board["status"], "none");
        session.run("key escape");
        EXPECT_EQ(session.print()["shown"], screen);
        script_text = session.script();
        output = session.output();
    }
    std::istringstream script(script_text);
    std::ostringstream replay_out;
    std::ostringstream replay_err;
    ASSERT_EQ(run_script(script, "replay", replay_out, replay_err), 0) << replay_err.str();
    EXPECT_EQ(replay_out.str(), output);
    if (const char* folder = std::getenv("ALQ_WRITE_SCRIPTS")) {
        std::ofstream(std::string(folder) + "/" + match.name + ".txt") << script_text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WholeMatchTest,
    ::testing::Values(MatchCase{"Game12AgainstComputer", "_SCENE_", false, false},
                      MatchCase{"Game12FaceToFace", "_SCENE_Face_To_Face", false, true},
                      MatchCase{"Game15AgainstComputer", "Bead_15", true, false},
                      MatchCase{"Game15FaceToFace", "Bead_15_Face_To_Face", true, true}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The start of a run prints the start position, and a settle after the person's first move
// leaves white to move again against the computer.
TEST(ScriptTest, PrintsTheStartAndSettlesOnThePersonsTurn) {
    std::istringstream script(
        "# a first move\n"
        "\n"
        "scene _SCENE_\n"
        "print\n"
        "cell 3 2\n"
        "cell 2 2\n"
        "settle\n"
        "print\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(script, "first", out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("board BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w\nvalue 0\nresult none\n"
                        "why none\nshown\n"),
              std::string::npos);
    EXPECT_NE(text.find("log: STONE SELECTEDD  HURRAY 3 2\n"), std::string::npos);
    EXPECT_NE(text.find("log: MOVING STONE..... \n"), std::string::npos);
    const auto state = last_print(text);
    EXPECT_EQ(state.at("board").back(), 'w');
    EXPECT_EQ(state.at("result"), "none");
}

// The move list grows by each move as its glide starts, in the points' names: a step, a jump
// that captures, and the recapture that opens the second line; the 15 game names its rows up to
// 7.
TEST(ScriptTest, PrintsTheMoveListInPointNames) {
    struct Case {
        const char* scene;
        std::vector<const char*> cells;  // "X Z" taps, two to a move
        std::vector<std::string> lists;  // `moves` after each move
    };
    const Case cases[] = {
        {"_SCENE_Face_To_Face",
         {"3 2", "2 2", "1 2", "3 2", "4 2", "2 2"},
         {"1. c2-c3", "1. c2-c3 c4xc2", "1. c2-c3 c4xc2 2. c1xc3"}},
        {"Bead_15_Face_To_Face", {"4 2", "3 2", "2 2", "4 2"}, {"1. c3-c4", "1. c3-c4 c5xc3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        RecordedSession session;
        session.run(std::string("scene ") + c.scene);
        EXPECT_EQ(session.print().at("moves"), "");
        for (std::size_t move = 0; move < c.lists.size(); ++move) {
            session.run(std::string("cell ") + c.cells[2 * move]);
            session.run(std::string("cell ") + c.cells[2 * move + 1]);
            EXPECT_EQ(session.print().at("moves"), c.lists[move]);
            session.run("settle");
        }
    }
}

// `print` after each of `frames` frames.
std::string print_each_frame(int frames) {
    std::string lines;
    for (int frame = 0; frame < frames; ++frame) {
        lines += "frames 1\nprint\n";
    }
    return lines;
}

struct StatusCase {
    const char* name;
    std::string script;
    // The status line of each print and each move or pick of a person (the log's "MOVING STONE"
    // and "STONE SELECTEDD" lines) in order, a run of prints with the same status as one.
    std::vector<std::string> statuses;
};

class StatusThroughPrint : public ::testing::TestWithParam<StatusCase> {};

// Frame by frame, the status line names a person only while their tap would be taken, says
// what the computer does from the person's move until its stone arrives, and shows nothing
// where no status line shows: paused, on a page, in the menu.
TEST_P(StatusThroughPrint, FollowsTheTurns) {
    std::istringstream script(GetParam().script);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(script, "status", out, err), 0) << err.str();
    std::vector<std::string> statuses;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::string seen;
        if (line.rfind("status ", 0) == 0) {
            seen = line.substr(7);
        } else if (line.rfind("log: STONE SELECTEDD", 0) == 0) {
            seen = "picked";
        } else if (line.rfind("log: MOVING STONE", 0) == 0) {
            seen = "moved";
        }
        if (!seen.empty() && (statuses.empty() || statuses.back() != seen)) {
            statuses.push_back(seen);
        }
    }
    EXPECT_EQ(statuses, GetParam().statuses);
}

// A person's first move and `frames` frames after it, then a pause and the menu. The glide
// takes 51 frames and a level's answer about as many; the Expert thinks for as many frames as
// its search takes, many more in a sanitizer build.
std::string against_the_computer(const std::string& scene, int frames) {
    return "seed 4\nscene " + scene + "\nprint\ncell 3 3\nprint\ncell 3 2\nprint\n" +
           print_each_frame(frames) + "key escape\nprint\nclick Resume\nprint\nscene Menu\nprint\n";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StatusThroughPrint,
    ::testing::Values(
        // From the move on, the side whose move comes next; the turn passes when the stone
        // arrives.
        StatusCase{"FaceToFace",
                   "scene _SCENE_Face_To_Face face_to_face=1\nprint\ncell 3 2\nprint\n"
                   "cell 2 2\nprint\n" +
                       print_each_frame(60) +
                       "key escape\nprint\nclick Rules\nprint\nclick Close\nprint\n"
                       "cell 1 2\nprint\ncell 3 2\nprint\n" +
                       print_each_frame(60),
                   {"White to move", "picked", "White to move", "moved", "Black to move", "none",
                    "Black to move", "picked", "Black to move", "moved", "White to move"}},
        // The levels: the computer is moving from the person's move (its search takes a
        // frame) until its stone arrives.
        StatusCase{"AgainstALevel",
                   against_the_computer("Bead_15 face_to_face=0", 150),
                   {"Your move", "picked", "Your move", "moved", "The computer is moving",
                    "Your move", "none", "Your move", "none"}},
        // The Expert thinks from the frame of the person's move, while the stone glides, and
        // on its own turn until it has its move.
        StatusCase{"AgainstTheExpert",
                   against_the_computer("Bead_15 face_to_face=0 expert=1", 3000),
                   {"Your move", "picked", "Your move", "moved", "The computer is thinking",
                    "The computer is moving", "Your move", "none", "Your move", "none"}}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

struct SceneCase {
    const char* scene;
    // What the scene line adds after the name.
    const char* options;
    const char* start;
    // A first move of white: the stone's cell, then the point's.
    const char* move;
    const char* settings;
};

class SceneLineTest : public ::testing::TestWithParam<SceneCase> {};

// `scene NAME` sets the run up as the menu does: the name gives the mode (a face-to-face scene
// needs no face_to_face=1) and the variant, which the pause menu's Restart reads. So after a
// move, Restart starts the same scene again from its start position.
TEST_P(SceneLineTest, SetsTheModeAndVariantSoRestartWorks) {
    const SceneCase& scene = GetParam();
    std::istringstream script(std::string("seed 3\nscene ") + scene.scene + scene.options +
                              "\nprint\n" + scene.move +
                              "settle\nprint\nclick PauseButton\nclick Restart\n" + "print\n");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(script, "restart", out, err), 0) << err.str();
    std::vector<std::string> boards;
    std::vector<std::string> settings;
    std::vector<std::string> scenes;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("board ", 0) == 0) {
            boards.push_back(line.substr(6));
        } else if (line.rfind("settings ", 0) == 0) {
            settings.push_back(line.substr(9));
        } else if (line.rfind("scene ", 0) == 0) {
            scenes.push_back(line.substr(6));
        }
    }
    ASSERT_EQ(boards.size(), 3u) << out.str();
    EXPECT_EQ(boards[0], scene.start);
    EXPECT_NE(boards[1], scene.start) << "the first move was not played";
    EXPECT_EQ(boards[2], scene.start) << "Restart did not start the game again";
    EXPECT_EQ(settings, std::vector<std::string>(3, scene.settings));
    EXPECT_EQ(scenes, std::vector<std::string>(3, scene.scene));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneLineTest,
    ::testing::Values(
        SceneCase{"_SCENE_", "", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w", "cell 3 2\ncell 2 2\n",
                  "difficulty=1 volume=1 beads_12_or_15=1 face_to_face=0"},
        SceneCase{"_SCENE_Face_To_Face", "", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w",
                  "cell 3 2\ncell 2 2\n", "difficulty=1 volume=1 beads_12_or_15=1 face_to_face=1"},
        SceneCase{"Bead_15", " difficulty=2", "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w",
                  "cell 4 2\ncell 3 2\n", "difficulty=2 volume=1 beads_12_or_15=2 face_to_face=0"},
        SceneCase{"Bead_15_Face_To_Face", "", "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w",
                  "cell 4 2\ncell 3 2\n", "difficulty=1 volume=1 beads_12_or_15=2 face_to_face=1"},
        // The option still overrides the name's mode, as scripts that measure frames use it.
        SceneCase{"_SCENE_", " face_to_face=1", "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w",
                  "cell 3 2\ncell 2 2\n", "difficulty=1 volume=1 beads_12_or_15=1 face_to_face=1"}),
    [](const ::testing::TestParamInfo<SceneCase>& info) {
        return std::string(info.param.scene[0] == '_' ? "Scene12" : "Scene15") +
               (std::string(info.param.scene).find("Face") != std::string::npos ? "FaceToFace"
                                                                                : "Computer") +
               (*info.param.options != '\0' ? "WithOptions" : "");
    });

// An unknown scene's message lists the scenes there are.
TEST(ScriptTest, AnUnknownSceneListsTheScenes) {
    std::istringstream script("scene Foo\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_script(script, "bad.txt", out, err), 2);
    EXPECT_EQ(err.str(),
              "alquerque: bad.txt line 1: unknown scene 'Foo'; the scenes are Menu, _SCENE_, "
              "_SCENE_Face_To_Face, Bead_15, Bead_15_Face_To_Face\n");
}

struct BadLineCase {
    const char* name;
    const char* script;
    int line;
    int code;
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

// A malformed line stops the run with a message naming its line and exit code 2.
TEST_P(BadLineTest, NamesTheLineAndExitsWithTwo) {
    const BadLineCase& bad = GetParam();
    std::istringstream script(bad.script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_script(script, "bad.txt", out, err), bad.code);
    const std::string message = err.str();
    EXPECT_NE(message.find("bad.txt line " + std::to_string(bad.line) + ": "), std::string::npos)
        << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_LT(message.size(), 200u) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLineCase{"UnknownCommand", "jump 1 2\n", 1, 2},
        BadLineCase{"UnknownScene", "scene Chess\n", 1, 2},
        BadLineCase{"SceneWithoutName", "scene\n", 1, 2},
        BadLineCase{"BadSceneOption", "scene _SCENE_ face_to_face=yes\n", 1, 2},
        BadLineCase{"DifficultyOutOfRange", "scene _SCENE_ difficulty=9\n", 1, 2},
        BadLineCase{"RepeatedOption", "scene _SCENE_ difficulty=1 difficulty=2\n", 1, 2},
        BadLineCase{"SettingsSceneIsNoScene", "scene ScriptSettings\n", 1, 2},
        BadLineCase{"CellBeforeScene", "# nothing yet\ncell 2 2\n", 2, 2},
        BadLineCase{"PrintBeforeScene", "print\n", 1, 2},
        BadLineCase{"CellNotAPoint", "scene Bead_15\ncell 0 0\n", 2, 2},
        BadLineCase{"CellOffTheGrid", "scene _SCENE_\ncell 5 1\n", 2, 2},
        BadLineCase{"CellMissingColumn", "scene _SCENE_\ncell 2\n", 2, 2},
        BadLineCase{"TapOffScreen", "scene _SCENE_\ntap 1280 10\n", 2, 2},
        BadLineCase{"NegativeFrames", "frames -1\n", 1, 2},
        BadLineCase{"FramesNotANumber", "frames many\n", 1, 2},
        BadLineCase{"SeedNotANumber", "seed x\n", 1, 2},
        BadLineCase{"PrintWithArguments", "scene _SCENE_\nprint all\n", 2, 2},
        BadLineCase{"ControlBytes", "\x01\x02\x1b[31m\n", 1, 2},
        BadLineCase{"UnknownLanguage", "language xx\n", 1, 2},
        BadLineCase{"LanguageWithoutCode", "language\n", 1, 2},
        BadLineCase{"TwoLanguages", "language fr de\n", 1, 2},
        BadLineCase{"TablesWithoutAWord", "tables\n", 1, 2},
        BadLineCase{"TablesUnknownWord", "tables always\n", 1, 2},
        BadLineCase{"TablesWaitBeforeScene", "tables wait\n", 1, 2},
        BadLineCase{
            "LongWord",
            "scene _SCENE_\nframes 1\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
            3, 2}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

// The output of every kept script, with every language chosen first (the tests' longer
// pseudo-language too): the same lines as in English but for print's "language" line, since the
// script's output, the debug log and the status words are contracts that stay English.
class ScriptInEveryLanguage : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { engine::set_language("en"); }
};

TEST_P(ScriptInEveryLanguage, PrintsTheSameLines) {
    std::ifstream file(std::string(ALQ_SCRIPTS_DIR) + "/" + GetParam());
    ASSERT_TRUE(file.good()) << GetParam();
    std::stringstream text;
    text << file.rdbuf();
    const auto run_in = [&](const std::string& code) {
        std::istringstream script("language " + code + "\n" + text.str());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_script(script, GetParam(), out, err), 0) << code << ": " << err.str();
        std::string kept;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (line != "language " + code) {
                kept += line + "\n";
            }
        }
        return kept;
    };
    const std::string english = run_in("en");
    EXPECT_NE(english.find("status "), std::string::npos);
    std::vector<std::string> codes{std::string(engine::kPseudoLanguage)};
    for (const engine::Language& language : engine::languages()) {
        codes.emplace_back(language.code);
    }
    for (const std::string& code : codes) {
        EXPECT_EQ(run_in(code), english) << "in " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptInEveryLanguage,
                         ::testing::Values("whole_run.txt", "keyboard_menu_to_15.txt",
                                           "short_game.txt"));

// The options page's language button names each language in its own words, one click after
// another, and comes back to English; print follows it, and a board scene keeps the choice.
TEST(ScriptTest, TheOptionsPageChoosesTheLanguage) {
    std::string script = "scene Menu\nclick Options\n";
    for (std::size_t k = 0; k < engine::languages().size(); ++k) {
        script += "click LanguageChoice\nprint\n";
    }
    script += "click LanguageChoice\nclick LanguageChoice\nscene _SCENE_\nprint\n";
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_script(in, "languages.txt", out, err), 0) << err.str();
    std::vector<std::string> chosen;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("language ", 0) == 0) {
            chosen.push_back(line.substr(9));
        }
    }
    EXPECT_EQ(chosen,
              (std::vector<std::string>{"es", "pt", "fr", "de", "it", "ca", "ar", "en", "pt"}));
    EXPECT_EQ(engine::current_language(), "pt");
    engine::set_language("en");
}

// Control bytes of a bad line never reach the terminal.
TEST(ScriptTest, MessagesHoldOnlyPrintableText) {
    std::istringstream script("\x1b[2J\x07\n");
    std::ostringstream out;
    std::ostringstream err;
    run_script(script, "bad.txt", out, err);
    for (char c : err.str()) {
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace alq::app

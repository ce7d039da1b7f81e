// finger_input_test.cpp: touch on the real backend under Xvfb. SDL finger events, with their
// coordinates normalised to the window, are turned into the engine's pointer: a finger that
// goes down, moves and comes up on the points that the script's `where` gives plays the move
// there, in a portrait and in a landscape window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/script.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace engine::sdl {
namespace {

// Puts one finger event on SDL's queue, at `point` in window units of a window of `size`.
void push_finger(Uint32 type, glm::vec2 point, glm::ivec2 size, SDL_FingerID finger = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = point.x / static_cast<float>(size.x);
    event.tfinger.y = point.y / static_cast<float>(size.y);
    event.tfinger.pressure = 1.0f;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The point that a script's `where cell X Z` prints.
glm::vec2 where_cell(alq::app::ScriptSession& session, std::ostringstream& out, int x, int z) {
    out.str("");
    const std::string line = "where cell " + std::to_string(x) + " " + std::to_string(z);
    EXPECT_FALSE(session.run_line(line).has_value()) << line;
    std::istringstream printed(out.str());
    glm::vec2 point{-1.0f};
    for (std::string text; std::getline(printed, text);) {
        if (text.starts_with(line + " ")) {
            std::istringstream numbers(text.substr(line.size() + 1));
            numbers >> point.x >> point.y;
        }
    }
    return point;
}

// The line of a script's `print` that starts with `start`.
std::string printed_line(alq::app::ScriptSession& session, std::ostringstream& out,
                         const std::string& start) {
    out.str("");
    EXPECT_FALSE(session.run_line("print").has_value());
    std::istringstream printed(out.str());
    for (std::string text; std::getline(printed, text);) {
        if (text.starts_with(start)) {
            return text;
        }
    }
    return "(no " + start + "line)";
}

// Runs script lines, each of which must succeed.
void run_lines(alq::app::ScriptSession& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        ASSERT_FALSE(session.run_line(line).has_value()) << line;
    }
}

// The menu's way to the level slider of the 12 game against the computer.
const std::vector<std::string> kToTheSlider = {"scene Menu", "click Play", "click Game12",
                                               "click AgainstComputer", "frames 5"};

// A window shape, in window units.
struct Shape {
    const char* name;
    glm::ivec2 size;
};

// 1. White's stone at (3, 2): a finger down and up on its point picks it.
// 2. A finger down beside the centre, moved onto the centre point (2, 2) and up there moves
//    the stone into the centre: the release counts where the finger left the glass. A second
//    finger that touches another stone meanwhile is no tap: the first finger drives the pointer.
TEST(FingerInput, LandsOnThePointsThatWhereGives) {
    for (const Shape& shape : {Shape{"portrait", {360, 640}}, Shape{"landscape", {800, 450}}}) {
        SCOPED_TRACE(shape.name);
        SdlBackend backend({.window_size = shape.size, .ui_scale = 1.0f});
        ASSERT_TRUE(backend.start()) << backend.start_error();
        {
            std::ostringstream out;
            alq::app::ScriptSession session(out, &backend);
            ASSERT_FALSE(session.run_line("scene _SCENE_Face_To_Face").has_value());
            ASSERT_FALSE(session.run_line("frames 5").has_value());
            const glm::vec2 stone = where_cell(session, out, 3, 2);
            const glm::vec2 centre = where_cell(session, out, 2, 2);
            const glm::vec2 beside = where_cell(session, out, 1, 1);
            const glm::vec2 other = where_cell(session, out, 3, 3);
            ASSERT_GE(stone.x, 0.0f);
            // 1.
            push_finger(SDL_FINGERDOWN, stone, shape.size);
            push_finger(SDL_FINGERUP, stone, shape.size);
            backend.frame();
            backend.frame();
            // 2.
            push_finger(SDL_FINGERDOWN, (beside + centre) * 0.5f, shape.size);
            backend.frame();
            push_finger(SDL_FINGERDOWN, other, shape.size, 8);
            backend.frame();
            push_finger(SDL_FINGERUP, other, shape.size, 8);
            backend.frame();
            push_finger(SDL_FINGERMOTION, centre, shape.size);
            backend.frame();
            push_finger(SDL_FINGERUP, centre, shape.size);
            for (int frame = 0; frame < 90; ++frame) {
                backend.frame();
            }
            EXPECT_EQ(printed_line(session, out, "board "),
                      "board BBBBB/BBBBB/BBWWW/WW.WW/WWWWW b");
        }
        backend.stop();
    }
}

// A finger that goes down on the level slider's handle and moves to the track's far end drags
// the slider there as it moves, before it comes up: the settings then hold what the script's
// own drag to the top level gives.
TEST(FingerInput, DragsTheSliderAsItMoves) {
    std::string top_level;
    {
        std::ostringstream out;
        alq::app::ScriptSession headless(out);
        run_lines(headless, kToTheSlider);
        run_lines(headless, {"slider DifficultySlider 3"});
        top_level = printed_line(headless, out, "settings ");
    }
    for (const Shape& shape : {Shape{"portrait", {360, 640}}, Shape{"landscape", {800, 450}}}) {
        SCOPED_TRACE(shape.name);
        SdlBackend backend({.window_size = shape.size, .ui_scale = 1.0f});
        ASSERT_TRUE(backend.start()) << backend.start_error();
        {
            std::ostringstream out;
            alq::app::ScriptSession session(out, &backend);
            run_lines(session, kToTheSlider);
            const std::string first_level = printed_line(session, out, "settings ");
            ASSERT_NE(first_level, top_level);
            out.str("");
            run_lines(session, {"rect DifficultySlider"});
            glm::vec2 corner{0.0f};
            glm::vec2 size{0.0f};
            std::string word;
            std::istringstream(out.str()) >> word >> word >> corner.x >> corner.y >> size.x >>
                size.y;
            ASSERT_GT(size.x, 0.0f) << out.str();
            const float y = corner.y + size.y * 0.5f;
            push_finger(SDL_FINGERDOWN, {corner.x + 1.0f, y}, shape.size);
            backend.frame();
            push_finger(SDL_FINGERMOTION, {corner.x + size.x - 2.0f, y}, shape.size);
            backend.frame();
            backend.frame();
            EXPECT_EQ(printed_line(session, out, "settings "), top_level)
                << "the slider did not follow the finger";
            push_finger(SDL_FINGERUP, {corner.x + size.x - 2.0f, y}, shape.size);
            backend.frame();
            EXPECT_EQ(printed_line(session, out, "settings "), top_level);
        }
        backend.stop();
    }
}

}  // namespace
}  // namespace engine::sdl

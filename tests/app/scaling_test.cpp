// scaling_test.cpp: the widgets sized in points, through the script's `screen W H SCALE` and
// `rect NAME`: on every page of the way from the menu into a game and its pause page, at screens
// from a phone at 3 pixels a point, upright or turned to landscape, to a laptop at 200 %, every
// shown button is at least 44 points high and lies inside the screen; on a phone the main menu's
// buttons span most of its width, and adjacent board points lie 44 points apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "app/script.hpp"

namespace alq::app {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
    const char* scale;
    float pixels_per_point;
};

const Screen kScreens[] = {
    {"phone, 390x844 points", 1170, 2532, "3", 3.0f},
    {"desktop", 1280, 720, "1", 1.0f},
    {"laptop at 200 %", 2560, 1440, "2", 2.0f},
    {"portrait", 720, 1280, "1", 1.0f},
    {"split screen, 1:3", 320, 960, "1", 1.0f},
    {"small window", 800, 600, "1", 1.0f},
    {"landscape tablet at 150 %", 2048, 1536, "1.5", 1.5f},
    {"landscape phone, 844x390 points", 2532, 1170, "3", 3.0f},
    {"landscape phone, 926x428 points", 2778, 1284, "3", 3.0f},
    {"landscape phone, 740x360 points", 1480, 720, "2", 2.0f},
    {"landscape tablet, 1180x820 points", 2360, 1640, "2", 2.0f},
    {"a strip, 640x160 points", 640, 160, "1", 1.0f},
    {"landscape phone, 738x273 points", 2214, 818, "3", 3.0f},
    {"the smallest window, 320x240", 320, 240, "1", 1.0f},
    {"small window, 480x400", 480, 400, "1", 1.0f},
    {"narrow landscape, 560x400", 560, 400, "1", 1.0f},
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Runs script lines one by one and reads back what they print.
class Session {
public:
    void run(const std::string& line) {
        const std::size_t start = out_.str().size();
        const std::optional<ScriptFailure> failure = session_.run_line(line);
        ASSERT_FALSE(failure.has_value()) << line << ": " << failure->message;
        last_ = out_.str().substr(start);
    }
    // The words of the printed line that starts with `key`.
    std::vector<std::string> printed(const std::string& key) const {
        std::istringstream lines(last_);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == key) {
                std::vector<std::string> rest;
                for (std::string word; words >> word;) {
                    rest.push_back(word);
                }
                return rest;
            }
        }
        ADD_FAILURE() << "no line " << key << " in " << last_;
        return {};
    }
    PixelRect rect(const std::string& name) {
        run("rect " + name);
        const std::vector<std::string> words = printed("rect");
        if (words.size() != 5 || words[0] != name) {
            ADD_FAILURE() << "rect " << name << " printed " << last_;
            return {};
        }
        return {std::stoi(words[1]), std::stoi(words[2]), std::stoi(words[3]), std::stoi(words[4])};
    }
    std::vector<std::string> shown_buttons() {
        run("print");
        return printed("buttons");
    }

private:
    std::ostringstream out_;
    ScriptSession session_{out_};
    std::string last_;
};

// The pages on the way into a 12 game against the computer and its pause page, by the clicks
// that open them, and the main menu's rules page.
const char* const kWay[] = {nullptr, "Play", "Game12", "AgainstComputer", "Start", "PauseButton"};
const char* const kRulesWay[] = {nullptr, "Rules"};

// On every page of the way, at every screen (a strip of a window and the smallest one among
// them), every shown button is at least 44 points high and lies inside the screen, or, on a
// page taller than the screen, comes inside it when the page is scrolled to it.
TEST(Scaling, EveryButtonIsAtLeast44PointsHighAndOnTheScreen) {
    for (const Screen& screen : kScreens) {
        for (const auto& way :
             {std::vector<const char*>(std::begin(kWay), std::end(kWay)),
              std::vector<const char*>(std::begin(kRulesWay), std::end(kRulesWay))}) {
            SCOPED_TRACE(screen.name);
            Session session;
            session.run("scene Menu");
            session.run("screen " + std::to_string(screen.width) + " " +
                        std::to_string(screen.height) + " " + screen.scale);
            for (const char* click : way) {
                if (click != nullptr) {
                    session.run(std::string("click ") + click);
                }
                SCOPED_TRACE(click != nullptr ? std::string("after ") + click : "main menu");
                const std::vector<std::string> buttons = session.shown_buttons();
                EXPECT_FALSE(buttons.empty());
                for (const std::string& name : buttons) {
                    SCOPED_TRACE(name);
                    PixelRect r = session.rect(name);
                    // Scrolled to it: up when it lies below the screen, down when above.
                    const int below = r.y + r.height - screen.height;
                    const int above = -r.y;
                    const float scrolled = below > 0 ? -static_cast<float>(below)
                                                     : static_cast<float>(std::max(0, above));
                    const int points =
                        static_cast<int>(std::ceil(std::abs(scrolled) / screen.pixels_per_point));
                    if (points > 0) {
                        session.run("scroll " + std::to_string(scrolled < 0.0f ? -points : points));
                        r = session.rect(name);
                        session.run("scroll " + std::to_string(scrolled < 0.0f ? points : -points));
                    }
                    EXPECT_GE(static_cast<float>(r.height) / screen.pixels_per_point, 43.5f);
                    EXPECT_GE(r.x, 0);
                    EXPECT_GE(r.y, 0);
                    EXPECT_LE(r.x + r.width, screen.width);
                    EXPECT_LE(r.y + r.height, screen.height);
                }
            }
        }
    }
}

// On a phone the main menu's buttons span at least 60 % of the width, and the rect follows the
// scale: the same screen at 1 pixel a point shows them at a third of the size.
TEST(Scaling, OnAPhoneTheMenuButtonsSpanMostOfTheWidth) {
    Session session;
    session.run("scene Menu");
    session.run("screen 1170 2532 3");
    std::vector<PixelRect> at_three;
    for (const char* name : {"Play", "Options", "Rules", "Quit"}) {
        SCOPED_TRACE(name);
        at_three.push_back(session.rect(name));
        EXPECT_GE(at_three.back().width, 0.6 * 1170);
    }
    session.run("screen 1170 2532");
    const PixelRect at_one = session.rect("Play");
    EXPECT_LT(at_one.height, at_three[0].height);
    EXPECT_LT(at_one.width, 0.6 * 1170);
}

// The new lines' own bad input gets the one-line message and exit code 2.
TEST(Scaling, BadScreenAndRectLinesAreRefused) {
    for (const char* script :
         {"screen 1280 720 0\n", "screen 1280 720 9\n", "screen 1280 720 x\n",
          "screen 1280 720 1.\n", "screen 1280 720 1.234\n", "screen 1280 720 1 2\n",
          "scene Menu\nrect\n", "scene Menu\nrect Nothing\n", "scene Menu\nrect Play Quit\n",
          "insets 1 2 3\n", "insets 1 2 3 4 5\n", "insets -1 0 0 0\n", "insets 0 0 0 x\n",
          "insets 0 0 0 2001\n", "scroll\n", "scroll 1 2\n", "scroll up\n", "scroll 100001\n"}) {
        SCOPED_TRACE(script);
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_script(in, "bad.txt", out, err), 2);
        EXPECT_NE(err.str().find("bad.txt line "), std::string::npos) << err.str();
    }
}

// No two shown buttons overlap on any page of the way, on any of the screens (the landscape
// phones among them, whose pages lay their buttons out anew), nor on a short desktop window.
TEST(Scaling, NoTwoButtonsOverlap) {
    std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
    screens.push_back({"short window", 1280, 560, "1", 1.0f});
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Session session;
        session.run("scene Menu");
        session.run("screen " + std::to_string(screen.width) + " " + std::to_string(screen.height) +
                    " " + screen.scale);
        for (const char* click : kWay) {
            if (click != nullptr) {
                session.run(std::string("click ") + click);
            }
            SCOPED_TRACE(click != nullptr ? std::string("after ") + click : "main menu");
            std::vector<std::pair<std::string, PixelRect>> shown;
            for (const std::string& name : session.shown_buttons()) {
                shown.emplace_back(name, session.rect(name));
            }
            for (std::size_t a = 0; a < shown.size(); ++a) {
                for (std::size_t b = a + 1; b < shown.size(); ++b) {
                    const PixelRect& one = shown[a].second;
                    const PixelRect& two = shown[b].second;
                    const bool apart = one.x + one.width <= two.x || two.x + two.width <= one.x ||
                                       one.y + one.height <= two.y || two.y + two.height <= one.y;
                    EXPECT_TRUE(apart) << shown[a].first << " and " << shown[b].first;
                }
            }
        }
    }
}

// Under a notch and a home indicator (upright: 47 and 34 points; turned to landscape: 47 at each
// side and 21 at the bottom), every shown button on every page of the way, and the game view's
// bars, lie inside the safe area.
TEST(Scaling, EveryBarAndButtonStaysInsideTheSafeArea) {
    struct Notched {
        Screen screen;
        int top, right, bottom, left;  // points
    };
    const Notched phones[] = {
        {{"phone, 390x844 points", 1170, 2532, "3", 3.0f}, 47, 0, 34, 0},
        {{"landscape phone, 844x390 points", 2532, 1170, "3", 3.0f}, 0, 47, 21, 47},
        {{"landscape phone at 2 pixels a point", 1480, 720, "2", 2.0f}, 0, 44, 21, 44},
    };
    for (const Notched& phone : phones) {
        const Screen& screen = phone.screen;
        SCOPED_TRACE(screen.name);
        const auto pixels = [&](int points) {
            return std::to_string(
                static_cast<int>(static_cast<float>(points) * screen.pixels_per_point));
        };
        const float top = static_cast<float>(phone.top) * screen.pixels_per_point;
        const float right = static_cast<float>(screen.width) -
                            static_cast<float>(phone.right) * screen.pixels_per_point;
        const float bottom = static_cast<float>(screen.height) -
                             static_cast<float>(phone.bottom) * screen.pixels_per_point;
        const float left = static_cast<float>(phone.left) * screen.pixels_per_point;
        Session session;
        session.run("scene Menu");
        session.run("screen " + std::to_string(screen.width) + " " + std::to_string(screen.height) +
                    " " + screen.scale);
        session.run("insets " + pixels(phone.top) + " " + pixels(phone.right) + " " +
                    pixels(phone.bottom) + " " + pixels(phone.left));
        const auto inside = [&](const std::string& name) {
            SCOPED_TRACE(name);
            const PixelRect r = session.rect(name);
            EXPECT_GE(static_cast<float>(r.x), left - 1.0f);
            EXPECT_GE(static_cast<float>(r.y), top - 1.0f);
            EXPECT_LE(static_cast<float>(r.x + r.width), right + 1.0f);
            EXPECT_LE(static_cast<float>(r.y + r.height), bottom + 1.0f);
        };
        for (const char* click : kWay) {
            if (click != nullptr) {
                session.run(std::string("click ") + click);
            }
            SCOPED_TRACE(click != nullptr ? std::string("after ") + click : "main menu");
            if (click != nullptr && std::string(click) == "Start") {
                for (const char* bar : {"TitleTiles", "TitleTiles2", "StatusLine"}) {
                    inside(bar);
                }
            }
            for (const std::string& name : session.shown_buttons()) {
                inside(name);
            }
        }
    }
}

// The board points of a variant, row by row, as the script names its scene and cells.
struct BoardOf {
    const char* scene;
    int rows;
    bool (*is_point)(int row, int column);
};
const BoardOf kBoards[] = {
    {"_SCENE_", 5, [](int, int) { return true; }},
    {"Bead_15", 7,
     [](int row, int column) { return (row != 0 && row != 6) || (column != 0 && column != 4); }},
};

// On a phone, upright or turned to landscape, from 9:19.5 to 9:21 and 21:9, in both variants and
// both views, every two adjacent board points (along a row or a column) lie at least 44 points
// apart on the screen, as `where cell` gives them: a tap meant for one never lands on the next.
TEST(Scaling, AdjacentBoardPointsLie44PointsApartOnAPhone) {
    const Screen phones[] = {
        {"phone, 390x844 points", 1170, 2532, "3", 3.0f},
        {"landscape phone, 844x390 points", 2532, 1170, "3", 3.0f},
        {"phone, 428x926 points", 1284, 2778, "3", 3.0f},
        {"landscape phone, 926x428 points", 2778, 1284, "3", 3.0f},
        {"9:21 phone, 390x910 points", 1170, 2730, "3", 3.0f},
        {"21:9 phone, 910x390 points", 2730, 1170, "3", 3.0f},
    };
    for (const Screen& screen : phones) {
        for (const BoardOf& board : kBoards) {
            for (const bool top_down : {false, true}) {
                SCOPED_TRACE(std::string(screen.name) + " " + board.scene +
                             (top_down ? " from above" : " in 3-D"));
                Session session;
                session.run(std::string("scene ") + board.scene);
                session.run("screen " + std::to_string(screen.width) + " " +
                            std::to_string(screen.height) + " " + screen.scale);
                if (top_down) {
                    session.run("key t");
                    session.run("frames 30");
                }
                const auto where = [&](int row, int column) {
                    session.run("where cell " + std::to_string(row) + " " + std::to_string(column));
                    const std::vector<std::string> words = session.printed("where");
                    return words.size() == 5 ? glm::vec2(std::stof(words[3]), std::stof(words[4]))
                                             : glm::vec2(-1e6f);
                };
                float nearest = 1e9f;
                for (int row = 0; row < board.rows; ++row) {
                    for (int column = 0; column < 5; ++column) {
                        if (!board.is_point(row, column)) {
                            continue;
                        }
                        const glm::vec2 here = where(row, column);
                        if (row + 1 < board.rows && board.is_point(row + 1, column)) {
                            nearest =
                                std::min(nearest, glm::distance(here, where(row + 1, column)));
                        }
                        if (column + 1 < 5 && board.is_point(row, column + 1)) {
                            nearest =
                                std::min(nearest, glm::distance(here, where(row, column + 1)));
                        }
                    }
                }
                EXPECT_GE(nearest / screen.pixels_per_point, 44.0f);
            }
        }
    }
}

}  // namespace
}  // namespace alq::app

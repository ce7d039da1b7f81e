// mark_shapes_test.cpp: colour is never the only sign on the board. The marks of each meaning
// (the move hints, the captured point, the last move, the Expert's suggestion) have shapes that
// no mark of another meaning has, and the two ends of a move differ in shape too.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/look.hpp"
#include "run_fixture.hpp"
#include "scenes/board_marks.hpp"

namespace alq::testing {
namespace {

// What a mark looks like without its colour: its shape, its size across, and for an outline
// its number of strokes and whether they run along the board's axes or across them.
using Outline = std::tuple<engine::Shape, int, std::size_t, bool>;

Outline outline_of(const engine::Look& look) {
    bool diagonal = false;
    float across = look.size.x;
    for (const engine::Segment& segment : look.segments) {
        const glm::vec3 along = segment.to - segment.from;
        diagonal = diagonal || (std::abs(along.x) > 1e-3f && std::abs(along.z) > 1e-3f);
        across = std::max({across, std::abs(segment.from.x), std::abs(segment.to.x)});
    }
    return {look.shape, static_cast<int>(std::lround(across * 100.0f)), look.segments.size(),
            diagonal};
}

class MarkShapesTest : public RunFixture {};

TEST_F(MarkShapesTest, EachMeaningHasShapesOfItsOwn) {
    click("Play");
    click("Game12");
    click("FaceToFace");
    const engine::GameObject* group = engine().find(board_marks::kGroup);
    ASSERT_NE(group, nullptr);
    std::map<std::string, Outline> shapes;
    for (int c = 0; c < group->child_count(); ++c) {
        const engine::GameObject* mark = group->child(c);
        shapes[mark->name()] = outline_of(*mark->get_component<engine::Look>());
    }
    using namespace board_marks;
    const std::vector<std::vector<std::string_view>> meanings = {
        {kHintStep, kHintCapture},
        {kHintTaken, kLastTaken},
        {kLastFrom, kLastTo},
        {kSuggestedFrom, kSuggestedTo},
    };
    // The outlines of the captured point's two marks are the same kind of cross; only their
    // reach differs. Every other pair of meanings shares no kind of shape at all.
    const auto kind = [](const Outline& outline) {
        return std::tuple(std::get<0>(outline), std::get<2>(outline), std::get<3>(outline));
    };
    for (std::size_t a = 0; a < meanings.size(); ++a) {
        for (std::size_t b = a + 1; b < meanings.size(); ++b) {
            for (const std::string_view first : meanings[a]) {
                for (const std::string_view second : meanings[b]) {
                    EXPECT_NE(kind(shapes.at(std::string(first))),
                              kind(shapes.at(std::string(second))))
                        << first << " and " << second << " differ only in colour";
                }
            }
        }
    }
    for (const auto& ends : {meanings[0], meanings[2], meanings[3]}) {
        EXPECT_NE(shapes.at(std::string(ends[0])), shapes.at(std::string(ends[1])))
            << ends[0] << " and " << ends[1];
    }
}

}  // namespace
}  // namespace alq::testing

// widget_changes_test.cpp: what a frame's widgets change against those the back buffer shows,
// from hand-made ImGui draw data (no display, no ImGui context). A layout change redraws the
// whole frame; a vertex that moved or changed its texture place or colour redraws a box around
// where it was and where it is, in GL window coordinates (row 0 at the bottom); a frame whose
// widgets draw alike redraws nothing.
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>
#include <vector>

#include "platform/sdl/widget_changes.hpp"

namespace engine::sdl {
namespace {

// A framebuffer of this size in pixels.
constexpr glm::ivec2 kDisplaySize{100, 80};

// Draw data of one list: three vertices (ImGui's rows run down from the top), one triangle and
// one command over the whole framebuffer. The list stands second in line too, for draw data of
// two lists.
struct DrawDataFixture {
    ImDrawList list{nullptr};
    ImDrawList* lists[2] = {&list, &list};
    ImDrawData data;

    DrawDataFixture() {
        for (const ImVec2 at : {ImVec2(10.0f, 20.0f), ImVec2(50.0f, 60.0f), ImVec2(1.0f, 79.0f)}) {
            ImDrawVert vertex{};
            vertex.pos = at;
            vertex.uv = {0.5f, 0.5f};
            vertex.col = IM_COL32(200, 200, 200, 255);
            list.VtxBuffer.push_back(vertex);
        }
        for (ImDrawIdx index : {0, 1, 2}) {
            list.IdxBuffer.push_back(index);
        }
        ImDrawCmd command;
        command.ClipRect = {0.0f, 0.0f, static_cast<float>(kDisplaySize.x),
                            static_cast<float>(kDisplaySize.y)};
        command.ElemCount = 3;
        list.CmdBuffer.push_back(command);
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplaySize = {static_cast<float>(kDisplaySize.x), static_cast<float>(kDisplaySize.y)};
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(DrawDataFixture&)> change;
    bool layout_changed;
    std::vector<PixelBox> boxes;
};

TEST(WidgetChanges, AgainstWhatTheBackBufferShows) {
    const ChangeCase cases[] = {
        {"nothing changes", [](DrawDataFixture&) {}, false, {}},
        // From (10, 20) to (30, 40): 2 pixels to spare, rows counted from the bottom.
        {"a vertex moves",
         [](DrawDataFixture& f) {
             f.list.VtxBuffer[0].pos = {30.0f, 40.0f};
         },
         false,
         {{{8, 38}, {32, 62}}}},
        {"a vertex changes its colour",
         [](DrawDataFixture& f) { f.list.VtxBuffer[1].col = IM_COL32(255, 0, 0, 255); },
         false,
         {{{48, 18}, {52, 22}}}},
        {"a vertex changes its place in the font texture",
         [](DrawDataFixture& f) {
             f.list.VtxBuffer[1].uv = {0.25f, 0.5f};
         },
         false,
         {{{48, 18}, {52, 22}}}},
        {"a vertex by the corner changes: the box stays inside the framebuffer",
         [](DrawDataFixture& f) { f.list.VtxBuffer[2].col = IM_COL32(0, 0, 0, 255); },
         false,
         {{{0, 0}, {3, 3}}}},
        {"a vertex moves by a fraction of a pixel",
         [](DrawDataFixture& f) {
             f.list.VtxBuffer[1].pos = {50.5f, 60.25f};
         },
         false,
         {{{48, 17}, {53, 22}}}},
        {"a vertex more",
         [](DrawDataFixture& f) { f.list.VtxBuffer.push_back(f.list.VtxBuffer[0]); },
         true,
         {}},
        {"an index changes", [](DrawDataFixture& f) { f.list.IdxBuffer[2] = 1; }, true, {}},
        {"a command's clip rectangle changes",
         [](DrawDataFixture& f) { f.list.CmdBuffer[0].ClipRect.z = 60.0f; },
         true,
         {}},
        {"a command draws fewer indices",
         [](DrawDataFixture& f) { f.list.CmdBuffer[0].ElemCount = 0; },
         true,
         {}},
        {"the display's size changes",
         [](DrawDataFixture& f) {
             f.data.DisplaySize = {120.0f, 80.0f};
         },
         true,
         {}},
        {"a draw list more", [](DrawDataFixture& f) { f.data.CmdListsCount = 2; }, true, {}},
    };
    for (const ChangeCase& change : cases) {
        SCOPED_TRACE(change.name);
        DrawDataFixture fixture;
        WidgetsShown shown;
        shown.keep(fixture.data);
        change.change(fixture);
        const WidgetChanges changes = shown.changes(fixture.data, kDisplaySize);
        EXPECT_EQ(changes.layout_changed, change.layout_changed);
        EXPECT_EQ(changes.boxes.boxes(), change.boxes);
        EXPECT_EQ(changes.any(), change.layout_changed || !change.boxes.empty());
    }
}

// Before anything is kept, and after the back buffer was forgotten (a lost context), everything
// is drawn; what is kept is a copy, which later changes to the draw data do not touch.
TEST(WidgetChanges, NothingKeptDrawsTheWholeFrameAndWhatIsKeptIsACopy) {
    DrawDataFixture fixture;
    EXPECT_TRUE(WidgetsShown{}.changes(fixture.data, kDisplaySize).layout_changed);

    WidgetsShown shown;
    shown.keep(fixture.data);
    fixture.list.VtxBuffer[0].pos = {30.0f, 40.0f};
    EXPECT_FALSE(shown.changes(fixture.data, kDisplaySize).boxes.empty());
    shown.keep(fixture.data);
    EXPECT_FALSE(shown.changes(fixture.data, kDisplaySize).any());
    shown = {};
    EXPECT_TRUE(shown.changes(fixture.data, kDisplaySize).layout_changed);
}

}  // namespace
}  // namespace engine::sdl

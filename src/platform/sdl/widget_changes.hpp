// widget_changes.hpp: what a frame's widgets change against those the back buffer shows, from
// ImGui's draw data: their layout, or the boxes around the vertices that moved or changed.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/sdl/draw_list.hpp"

namespace engine::sdl {

// How a frame's widgets differ from those the back buffer shows: their layout (then every pixel
// may differ), or the boxes around the vertices that changed (none when they draw alike).
struct WidgetChanges {
    bool layout_changed = false;
    PixelBoxes boxes;

    bool any() const { return layout_changed || !boxes.empty(); }
};

// The widgets as the back buffer shows them: each draw list's vertices and the layout's
// fingerprint.
struct WidgetsShown {
    std::vector<std::vector<ImDrawVert>> vertices;
    std::uint64_t layout = 0;
    bool valid = false;

    // Where `data` draws otherwise than what is shown, in GL window coordinates of a
    // framebuffer of `size`: around every vertex that changed, where it was and where it is;
    // or that the layout changed.
    WidgetChanges changes(const ImDrawData& data, glm::ivec2 size) const;
    // Keeps `data` as what the back buffer shows.
    void keep(const ImDrawData& data);
};

}  // namespace engine::sdl

// widget_changes.cpp: the widgets' changes against what the back buffer shows.
#include "platform/sdl/widget_changes.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>

#include <glm/common.hpp>

namespace engine::sdl {

namespace {

// A fingerprint (FNV-1a over the bytes) of what ImGui draws with besides the vertices: the
// display size, the indices and the commands. Equal fingerprints (and vertex counts) let a frame
// compare the vertices alone.
std::uint64_t draw_data_layout(const ImDrawData& data) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Each call carries on from the same hash, so the order of the pieces counts as well as their
    // bytes.
    const auto mix_bytes = [&](const void* bytes, std::size_t count) {
        const auto* byte = static_cast<const unsigned char*>(bytes);
        for (std::size_t k = 0; k < count; ++k) {
            hash = (hash ^ byte[k]) * 0x100000001b3ULL;
        }
    };
    mix_bytes(&data.DisplaySize, sizeof(data.DisplaySize));
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        mix_bytes(list.IdxBuffer.Data,
                  static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        // The fields are mixed one by one, because the whole struct may hold padding bytes with
        // arbitrary values that would make equal commands differ.
        for (const ImDrawCmd& command : list.CmdBuffer) {
            mix_bytes(&command.ClipRect, sizeof(command.ClipRect));
            mix_bytes(&command.TextureId, sizeof(command.TextureId));
            mix_bytes(&command.ElemCount, sizeof(command.ElemCount));
            mix_bytes(&command.IdxOffset, sizeof(command.IdxOffset));
            mix_bytes(&command.VtxOffset, sizeof(command.VtxOffset));
        }
    }
    return hash;
}

}  // namespace

// There are three outcomes: layout_changed, a box around the changed vertices, or neither when
// nothing differs. Boxes are left empty when the layout changed, so callers must look at that flag
// first.
WidgetChanges WidgetsShown::changes(const ImDrawData& data, glm::ivec2 size) const {
    WidgetChanges changed;
    // An invalid record skips the hashing, and equal list counts keep the indexing of vertices
    // below in range.
    if (!valid || draw_data_layout(data) != layout ||
        static_cast<std::size_t>(data.CmdListsCount) != vertices.size()) {
        changed.layout_changed = true;
        return changed;
    }
    // The bounds start inside out, so low.x <= high.x holds only once a changed vertex has been
    // taken in.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& now = data.CmdLists[l]->VtxBuffer;
        const std::vector<ImDrawVert>& before = vertices[static_cast<std::size_t>(l)];
        if (static_cast<std::size_t>(now.Size) != before.size()) {
            changed.layout_changed = true;
            return changed;
        }
        for (std::size_t k = 0; k < before.size(); ++k) {
            const ImDrawVert& a = before[k];
            const ImDrawVert& b = now[static_cast<int>(k)];
            if (a.pos.x != b.pos.x || a.pos.y != b.pos.y || a.uv.x != b.uv.x || a.uv.y != b.uv.y ||
                a.col != b.col) {
                // Both positions count: the old place must be cleared and the new one drawn.
                for (const ImVec2& at : {a.pos, b.pos}) {
                    low = glm::min(low, glm::vec2(at.x, at.y));
                    high = glm::max(high, glm::vec2(at.x, at.y));
                }
            }
        }
    }
    if (low.x <= high.x) {
        // ImGui's rows run down from the top; a pixel to spare for its antialiased edges.
        const glm::vec2 limit(size);
        // Positions are taken as pixels of size, unscaled. A low of 10.3 becomes 8 and a high of
        // 20.6 becomes 23.
        const glm::vec2 from = glm::clamp(glm::floor(low) - 2.0f, glm::vec2(0.0f), limit);
        const glm::vec2 to = glm::clamp(glm::ceil(high) + 2.0f, glm::vec2(0.0f), limit);
        // Rows are flipped to count from the bottom, which swaps the ends: in a height of 100,
        // rows 8 to 23 become 77 to 92.
        changed.boxes.add({{static_cast<int>(from.x), size.y - static_cast<int>(to.y)},
                           {static_cast<int>(to.x), size.y - static_cast<int>(from.y)}});
    }
    return changed;
}

// Copies the vertices, since ImGui reuses its draw lists for later frames. The record must match
// the back buffer, or the next comparison misses changes.
void WidgetsShown::keep(const ImDrawData& data) {
    vertices.resize(static_cast<std::size_t>(data.CmdListsCount));
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImVector<ImDrawVert>& now = data.CmdLists[l]->VtxBuffer;
        vertices[static_cast<std::size_t>(l)].assign(now.begin(), now.end());
    }
    // Uses the same fingerprint as changes(), so the two stay comparable.
    layout = draw_data_layout(data);
    valid = true;
}

}  // namespace engine::sdl

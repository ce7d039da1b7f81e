// imgui_widgets.hpp: the engine's widgets drawn with Dear ImGui's draw lists, in the look of a
// game: rounded warm panels and buttons, a slider with a round handle, DejaVu Sans text. ImGui
// only draws here; what a press or release hit is the engine's business (widgets.hpp), so the
// hover and pressed tints are looks and decide nothing.
//
//   painter.load_fonts(log);                     // after ImGui::CreateContext, before a frame
//   ImGui::NewFrame();
//   painter.draw_widgets(engine, pixel_ratio, pointer_look);
//   painter.draw_advert(framebuffer_size, 3);    // the demo interstitial, over everything
//   ImGui::Render();
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/log.hpp"

struct ImFont;

namespace engine {
class Engine;
}

namespace engine::sdl {

// Where the game's font files are looked for, in order: the data folder's fonts/ (an installed
// game ships them there), then the system's (Debian's fonts-dejavu-core).
struct FontFolders {
    std::filesystem::path data;
    std::filesystem::path system;
};
// The folders of the running game.
FontFolders default_font_folders();
// The system's copies of the regular and bold faces.
inline const std::filesystem::path kRegularFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kBoldFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What the window knows of the mouse, in window coordinates, for the tints only.
struct PointerLook {
    // The mouse is over the window (a finger hovers nothing).
    bool hovering = false;
    glm::vec2 position{0.0f};
    // The button or finger is down, and where it went down.
    bool held = false;
    glm::vec2 held_from{0.0f};
};

// Draws widgets and the advert overlay into ImGui's background and foreground draw lists.
// Each face is rasterised at the rungs of a ladder of pixel sizes, a rung only once some text
// needs it, so the atlas holds what the window's size calls for and little else.
class WidgetPainter {
public:
    // Reads the two faces from the first folder whose file is usable (read by FreeType and its
    // glyphs checked at every rung before ImGui's FreeType builder sees it). A face with no
    // usable file falls back on ImGui's own font.
    // Each file that is missing or damaged, and each fallback, is one line in `log`. Call after
    // ImGui::CreateContext.
    void load_fonts(Log& log, const FontFolders& folders = default_font_folders());

    // Adds to the atlas the sizes that the coming frame will draw: the widgets' texts and, when
    // `advert_framebuffer` is given, the advert's. True when the atlas changed and its texture
    // must be made again (before ImGui::NewFrame).
    bool prepare_fonts(const Engine& engine, glm::vec2 pixel_ratio,
                       std::optional<glm::vec2> advert_framebuffer);

    // Draws every active Panel, Text, Button and Slider below a Canvas, in scene order (later
    // ones on top). `pixel_ratio` is framebuffer pixels per window unit; `pointer` is in window
    // units.
    void draw_widgets(const Engine& engine, glm::vec2 pixel_ratio, const PointerLook& pointer);

    // The placeholder interstitial: a dark cover over the whole framebuffer with
    // "Advertisement", a line saying it is a placeholder, the seconds left and a close button.
    void draw_advert(glm::vec2 framebuffer_size, int seconds_left);

private:
    struct Face {
        // The font file's bytes; empty when it could not be read.
        std::vector<unsigned char> file;
        // The atlas font of each rung that has one.
        std::map<int, ImFont*> rungs;
        // ImGui's own font, for a face without a file.
        ImFont* fallback = nullptr;
    };
    // The face for a text of `font_size` reference units: titles are bold.
    Face& text_face(float font_size);
    // Records that `face` will draw text `pixels` high.
    void want(Face& face, float pixels, bool& changed);
    // The atlas font that draws `pixels` high text best: its rung, else the nearest one above,
    // else the largest below.
    ImFont* font_for(const Face& face, float pixels) const;

    // Makes the glyph ranges of the chosen language and empties the atlas, when the language
    // has changed since the atlas was made; true when it did.
    bool follow_language();

    Face regular_;
    Face bold_;
    // The language whose characters the atlas holds, and the ranges of those characters (as
    // ImGui's 16-bit ImWchar, which this header does not see).
    std::string glyph_language_ = "en";
    std::vector<unsigned short> glyph_ranges_;
};

}  // namespace engine::sdl

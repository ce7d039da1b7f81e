// imgui_widgets.cpp: drawing panels, texts, buttons, sliders and the advert overlay.
#include "platform/sdl/imgui_widgets.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <string_view>
#include <utility>

#include "engine/catalogue.hpp"
#include "engine/clips.hpp"
#include "engine/engine.hpp"
#include "platform/sdl/bidi_text.hpp"
#include "platform/sdl/text_fit.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"

namespace engine::sdl {

namespace {

// The rungs of pixel sizes a face is rasterised at, each half as big again as the one below;
// text in between is drawn from the next rung up, scaled down.
constexpr std::array<float, 8> kFontRungs{12.0f, 18.0f, 27.0f, 40.0f, 60.0f, 90.0f, 135.0f, 200.0f};
// Latin-1, general punctuation (dashes, quotes, ellipsis) and the arrows.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0};
// Texts at least this big (reference units) are titles and use the bold face.
constexpr float kTitleFontSize = 56.0f;
// Corner radii, in reference units.
constexpr float kPanelRounding = 22.0f;
constexpr float kButtonRounding = 24.0f;
// The advert's text sizes, in units of its 1200-unit square.
constexpr float kAdvertTitleSize = 84.0f;
constexpr float kAdvertLineSize = 38.0f;
constexpr float kAdvertCountdownSize = 34.0f;
constexpr float kAdvertButtonSize = 44.0f;

// The rung for text `pixels` high: the lowest one at least that high, or the top one.
int rung_for(float pixels) {
    for (std::size_t rung = 0; rung < kFontRungs.size(); ++rung) {
        if (kFontRungs[rung] >= pixels) {
            return static_cast<int>(rung);
        }
    }
    return static_cast<int>(kFontRungs.size()) - 1;
}

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

ImU32 to_u32(const Colour& colour, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        {colour.r, colour.g, colour.b, std::clamp(colour.a * alpha, 0.0f, 1.0f)});
}

// A corner radius that ImGui draws safely for a rect from `a` to `b`. ImGui 1.86 clamps the
// radius to the rect (half its smaller side, less a pixel) and then divides by zero for a radius
// between 0 and about 1e-6, which a rect barely two pixels across gets: corners under half a
// pixel are drawn square.
float safe_rounding(ImVec2 a, ImVec2 b, float rounding) {
    const float fit = std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f - 1.0f;
    const float radius = std::min(rounding, fit);
    return std::isfinite(radius) && radius >= 0.5f ? radius : 0.0f;
}

bool finite(ImVec2 a, ImVec2 b) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

// A filled rect with rounded corners, whatever its size (a window can be squeezed to a pixel).
void fill_rect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding = 0.0f) {
    if (finite(a, b)) {
        list.AddRectFilled(a, b, colour, safe_rounding(a, b, rounding));
    }
}

// A rect's outline with rounded corners, whatever its size. ImGui draws it half a pixel inside.
void outline_rect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding, int flags,
                  float thickness) {
    if (finite(a, b) && std::isfinite(thickness)) {
        const float radius =
            safe_rounding({a.x + 0.5f, a.y + 0.5f}, {b.x - 0.5f, b.y - 0.5f}, rounding);
        list.AddRect(a, b, colour, radius, flags, thickness);
    }
}

// A filled circle; one under half a pixel across is not drawn.
void fill_circle(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour) {
    if (finite(centre, centre) && std::isfinite(radius) && radius >= 0.5f) {
        list.AddCircleFilled(centre, radius, colour);
    }
}

// Towards white by `amount` (0..1), keeping alpha.
Colour lighter(const Colour& colour, float amount) {
    return {colour.r + (1.0f - colour.r) * amount, colour.g + (1.0f - colour.g) * amount,
            colour.b + (1.0f - colour.b) * amount, colour.a};
}

// Towards black by `amount` (0..1), keeping alpha.
Colour darker(const Colour& colour, float amount) {
    return {colour.r * (1.0f - amount), colour.g * (1.0f - amount), colour.b * (1.0f - amount),
            colour.a};
}

// Halfway to grey and fainter: a control that does not respond.
Colour muted(const Colour& colour) {
    const float grey = (colour.r + colour.g + colour.b) / 3.0f;
    return {(colour.r + grey) * 0.5f, (colour.g + grey) * 0.5f, (colour.b + grey) * 0.5f,
            colour.a * 0.6f};
}

// How a block of text is set.
struct TextStyle {
    const ImFont* font;
    float size;
    Colour colour;
    TextAlignment alignment;
};

// Sets `text` in `area`: wrapped to its width, each line aligned, the block centred
// vertically, with a soft shadow under the letters so they read over the 3-D scene.
void draw_text_block(ImDrawList& list, const TextStyle& style, const PixelRect& area,
                     std::string_view text) {
    if (text.empty() || style.size <= 0.5f || style.colour.a <= 0.0f) {
        return;
    }
    const std::vector<Line> lines =
        wrap_lines(*style.font, style.size, text, std::max(area.width(), style.size));
    const float line_height = style.size * kLineSpacing;
    const float block_height =
        line_height * static_cast<float>(lines.size()) - (line_height - style.size);
    float y = area.min.y + (area.height() - block_height) * 0.5f;
    const float shadow_offset = std::max(1.0f, style.size * 0.05f);
    const ImU32 shadow = to_u32({0.0f, 0.0f, 0.0f, 0.55f}, style.colour.a);
    const ImU32 colour = to_u32(style.colour);
    const bool from_the_right = engine::right_to_left();
    for (const Line& logical : lines) {
        // A right-to-left line is drawn in its visual order and joined letter forms.
        const std::string visual =
            from_the_right
                ? right_to_left_line(std::string_view(
                      logical.begin, static_cast<std::size_t>(logical.end - logical.begin)))
                : std::string();
        const Line line =
            from_the_right ? Line{visual.data(), visual.data() + visual.size()} : logical;
        const float width =
            style.font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = area.min.x;
        if (style.alignment == TextAlignment::Center) {
            x += (area.width() - width) * 0.5f;
        } else if (style.alignment == TextAlignment::Right) {
            x += area.width() - width;
        }
        const ImVec2 at{std::round(x), std::round(y)};
        list.AddText(style.font, style.size, {at.x + shadow_offset, at.y + shadow_offset}, shadow,
                     line.begin, line.end);
        list.AddText(style.font, style.size, at, colour, line.begin, line.end);
        y += line_height;
    }
}

// The alignment a text is drawn with: in a language that reads from the right, a text set to
// one side is set to the other.
TextAlignment shown_alignment(TextAlignment alignment) {
    if (!engine::right_to_left() || alignment == TextAlignment::Center) {
        return alignment;
    }
    return alignment == TextAlignment::Left ? TextAlignment::Right : TextAlignment::Left;
}

// What the painter needs to place one canvas's widgets.
struct Placement {
    glm::vec2 screen;       // window units
    glm::vec2 pixel_ratio;  // framebuffer pixels per window unit
    float scale;            // framebuffer pixels per reference unit
    glm::vec2 reference;    // the canvas's reference size
    float point;            // framebuffer pixels per point
};

// Visits every live widget below a Canvas on a shown object, in scene order, with its
// placement and its rect in framebuffer pixels.
template <class Visit>
void for_each_canvas_widget(const Engine& engine, glm::vec2 pixel_ratio, Visit&& visit) {
    const glm::vec2 screen = engine.screen_size();
    engine.for_each_object([&](GameObject& object) {
        if (!object.active_in_hierarchy()) {
            return true;
        }
        for (const auto& component : object.components()) {
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            const Canvas* canvas = widget != nullptr ? widget->canvas() : nullptr;
            if (!component->is_alive() || canvas == nullptr) {
                continue;
            }
            const Placement placement{screen, pixel_ratio, canvas->scale(screen) * pixel_ratio.x,
                                      canvas->reference_resolution,
                                      canvas->points_scale() * pixel_ratio.x};
            const Rect rect = widget->screen_rect(screen);
            visit(*widget, placement,
                  PixelRect{im(rect.position * pixel_ratio), im(rect.max() * pixel_ratio)});
        }
        return true;
    });
}

// The row a button's label is sized with: the buttons on one object's children with one font
// size.
std::pair<const GameObject*, float> button_row_key(const Button& button) {
    const GameObject* object = button.game_object();
    return {object != nullptr ? object->parent() : nullptr, button.font_size};
}

// The advert's layout unit: its 1200-unit square fitted into the framebuffer.
float advert_unit(glm::vec2 framebuffer_size) {
    return std::min(framebuffer_size.x, framebuffer_size.y) / 1200.0f;
}

}  // namespace

namespace {

// Larger font files are not read: DejaVu Sans is under 1 MB.
constexpr std::uintmax_t kLargestFontFile = 32u << 20;

// A font file's bytes, or why there are none.
std::vector<unsigned char> read_font_file(const std::filesystem::path& file, std::string& why) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        why = std::filesystem::exists(file, error) ? "not a file" : "missing";
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kLargestFontFile) {
        why = error ? "unreadable" : "too large";
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream),
                                     std::istreambuf_iterator<char>()};
    if (!stream || bytes.empty()) {
        why = bytes.empty() ? "empty or unreadable" : "unreadable";
        return {};
    }
    return bytes;
}

// A glyph's box may be this much wider or taller than the pixel size it is drawn at: DejaVu's
// largest is 0.9 of it, and a box well beyond its line comes from damaged metrics or outlines.
constexpr float kLargestGlyphRatio = 1.25f;
// ImGui's FreeType builder copies each rendered glyph into blocks of 256 KiB, four bytes a pixel,
// without looking at its size: a glyph must fit one block at the largest rung.
static_assert(kFontRungs.back() * kLargestGlyphRatio * kFontRungs.back() * kLargestGlyphRatio *
                  4.0f <=
              256.0f * 1024.0f);

// "U+0041" for code point 0x41.
std::string code_point_name(FT_ULong code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", static_cast<unsigned long>(code));
    return name;
}

// Why the glyphs of `face` at `pixels` cannot be drawn safely; empty when they can. Each glyph of
// the game's ranges must load as an outline, with the builder's own size request and load
// flags, no bigger than the largest box.
std::string glyphs_problem(FT_Face face, float pixels) {
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(pixels) * 64,
                               0, 0};
    if (FT_Request_Size(face, &request) != 0) {
        return "no size of " + std::to_string(static_cast<int>(pixels)) + " pixels";
    }
    const float largest = pixels * kLargestGlyphRatio * 64.0f;
    for (const ImWchar* range = kGlyphRanges; range[0] != 0; range += 2) {
        for (FT_ULong code = range[0]; code <= range[1]; ++code) {
            const FT_UInt glyph = FT_Get_Char_Index(face, code);
            if (glyph == 0) {
                continue;
            }
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
                return "the glyph of " + code_point_name(code) + " is unreadable";
            }
            FT_BBox box;
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            if (static_cast<float>(box.xMax - box.xMin) > largest ||
                static_cast<float>(box.yMax - box.yMin) > largest) {
                return "the glyph of " + code_point_name(code) + " is too large at " +
                       std::to_string(static_cast<int>(pixels)) + " pixels";
            }
        }
    }
    return {};
}

// Why FreeType's reading of the font in `bytes` cannot be drawn safely at every rung; empty when
// it can. FreeType parses the file (it is fuzzed for damage); what is checked here is what the
// atlas builder takes on trust: a Unicode character map, a glyph for each printable ASCII
// character, and the glyphs at each rung (glyphs_problem).
std::string font_problem(const std::vector<unsigned char>& bytes) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return "FreeType could not start";
    }
    FT_Face face = nullptr;
    std::string problem;
    // Step 1. The file as a face with a Unicode character map.
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) !=
        0) {
        problem = "not a font that FreeType reads";
    } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        problem = "no Unicode character map";
    }
    // Step 2. Plain text needs every printable ASCII character.
    for (FT_ULong code = 0x20; problem.empty() && code < 0x7f; ++code) {
        if (FT_Get_Char_Index(face, code) == 0) {
            problem = "no glyph for " + code_point_name(code);
        }
    }
    // Step 3. Each rung.
    for (const float rung : kFontRungs) {
        if (problem.empty()) {
            problem = glyphs_problem(face, rung);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return problem;
}

}  // namespace

FontFolders default_font_folders() {
    return {default_data_folder() / kFontsSubfolder, std::filesystem::path(kSystemFontsFolder)};
}

// Step 1. For each face, the first of its files (data folder, then system) that reads and passes
//         the check; each one that does not is logged.
// Step 2. No usable file: ImGui's own font, logged.
// Step 3. The atlas is never empty: the smallest rung of the regular face is always there.
void WidgetPainter::load_fonts(Log& log, const FontFolders& folders) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    const std::pair<std::string_view, Face*> faces[] = {{engine::kTextFontFile, &regular_},
                                                        {engine::kBoldFontFile, &bold_}};
    for (const auto& [name, face] : faces) {
        face->rungs.clear();
        face->fallback = nullptr;
        face->file.clear();
        // Step 1. The data folder need not ship fonts: its missing file is not worth a line.
        std::string problem;
        for (const std::filesystem::path& folder : {folders.data, folders.system}) {
            const std::filesystem::path file = folder / name;
            std::string why;
            std::vector<unsigned char> bytes = read_font_file(file, why);
            if (!bytes.empty()) {
                why = font_problem(bytes);
            }
            if (why.empty()) {
                if (!problem.empty()) {
                    log.write(problem + ", using " + file.string());
                }
                face->file = std::move(bytes);
                break;
            }
            if (problem.empty() && (folder != folders.data || why != "missing")) {
                problem = "font file " + file.string() + " unusable (" + why + ")";
            }
        }
        // Step 2.
        if (face->file.empty()) {
            log.write((problem.empty() ? "no font file " + std::string(name) : problem) +
                      ", using ImGui's default font");
            face->fallback = atlas.AddFontDefault();
        }
    }
    // Step 3.
    bool changed = false;
    want(regular_, kFontRungs.front(), changed);
}

WidgetPainter::Face& WidgetPainter::text_face(float font_size) {
    return font_size >= kTitleFontSize ? bold_ : regular_;
}

void WidgetPainter::want(Face& face, float pixels, bool& changed) {
    const int rung = rung_for(pixels);
    if (face.file.empty() || face.rungs.count(rung) != 0) {
        return;
    }
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    ImFont* font = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(
        face.file.data(), static_cast<int>(face.file.size()),
        kFontRungs[static_cast<std::size_t>(rung)], &config,
        glyph_ranges_.empty() ? kGlyphRanges : glyph_ranges_.data());
    static_assert(std::is_same_v<ImWchar, unsigned short>, "ImGui draws 16-bit characters");
    if (font != nullptr) {
        face.rungs[rung] = font;
        changed = true;
    }
}

ImFont* WidgetPainter::font_for(const Face& face, float pixels) const {
    if (face.rungs.empty()) {
        return face.fallback != nullptr ? face.fallback : ImGui::GetFont();
    }
    const auto above = face.rungs.lower_bound(rung_for(pixels));
    return above != face.rungs.end() ? above->second : face.rungs.rbegin()->second;
}

// Step 1. The atlas's characters: the fixed ranges and every character of the catalogue's texts,
//         as written and as drawn (a right-to-left language's joined letter forms).
// Step 2. A new atlas: each face's rungs are made again as they are wanted.
bool WidgetPainter::follow_language() {
    const std::string_view language = engine::current_language();
    if (language == glyph_language_) {
        return false;
    }
    glyph_language_ = std::string(language);
    // Step 1.
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kGlyphRanges);
    for (const std::string& text : engine::chosen_catalogue_texts()) {
        builder.AddText(text.c_str());
        if (engine::right_to_left()) {
            builder.AddText(right_to_left_line(text).c_str());
        }
    }
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    // Step 2.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    glyph_ranges_.assign(ranges.begin(), ranges.end());
    for (Face* face : {&regular_, &bold_}) {
        face->rungs.clear();
        face->fallback = face->file.empty() ? atlas.AddFontDefault() : nullptr;
    }
    bool changed = true;
    want(regular_, kFontRungs.front(), changed);
    return true;
}

bool WidgetPainter::prepare_fonts(const Engine& engine, glm::vec2 pixel_ratio,
                                  std::optional<glm::vec2> advert_framebuffer) {
    bool changed = follow_language();
    for_each_canvas_widget(
        engine, pixel_ratio,
        [&](const Widget& widget, const Placement& placement, const PixelRect&) {
            if (const auto* text = dynamic_cast<const Text*>(&widget)) {
                want(text_face(text->font_size), text->font_size * placement.scale, changed);
            } else if (const auto* button = dynamic_cast<const Button*>(&widget)) {
                want(bold_, button->font_size * placement.scale, changed);
            }
        });
    if (advert_framebuffer) {
        const float s = advert_unit(*advert_framebuffer);
        want(bold_, kAdvertTitleSize * s, changed);
        want(regular_, kAdvertLineSize * s, changed);
        want(regular_, kAdvertCountdownSize * s, changed);
        want(bold_, kAdvertButtonSize * s, changed);
    }
    return changed;
}

// Each widget below a Canvas, in scene order, goes into the background list by its kind, so
// later widgets cover earlier ones. First the labels of each row of buttons (the shown buttons
// of one object with one font size: a page's column) get one size, the one at which the
// longest fits its button, so that one label is never bigger than the one next to it.
void WidgetPainter::draw_widgets(const Engine& engine, glm::vec2 pixel_ratio,
                                 const PointerLook& pointer) {
    std::map<std::pair<const GameObject*, float>, float> label_sizes;
    for_each_canvas_widget(
        engine, pixel_ratio,
        [&](const Widget& widget, const Placement& placement, const PixelRect& area) {
            if (const auto* button = dynamic_cast<const Button*>(&widget)) {
                const float wanted = button->font_size * placement.scale;
                const float least = std::min(wanted, kLeastTextPoints * placement.point);
                const float size = fitted_size(*font_for(bold_, wanted), wanted, least,
                                               button_label_area(area, placement.scale),
                                               shown_words(button->label));
                const auto key = button_row_key(*button);
                const auto [at, added] = label_sizes.emplace(key, size);
                if (!added) {
                    at->second = std::min(at->second, size);
                }
            }
        });
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImVec2 mouse = im(pointer.position * pixel_ratio);
    const ImVec2 held_from = im(pointer.held_from * pixel_ratio);
    for_each_canvas_widget(
        engine, pixel_ratio,
        [&](const Widget& widget, const Placement& placement, const PixelRect& area) {
            const float s = placement.scale;
            if (const auto* panel = dynamic_cast<const Panel*>(&widget)) {
                // A panel over the whole canvas is a backdrop: it reaches the window's edges.
                const bool backdrop = panel->rect.position == glm::vec2(0.0f) &&
                                      panel->rect.size == placement.reference;
                if (backdrop) {
                    fill_rect(list, {0.0f, 0.0f}, im(placement.screen * pixel_ratio),
                              to_u32(panel->colour));
                } else if (panel->disc) {
                    // A stone's mark: a disc with a light rim that shows on dark and light
                    // alike, and a small highlight.
                    const ImVec2 centre{(area.min.x + area.max.x) * 0.5f,
                                        (area.min.y + area.max.y) * 0.5f};
                    const float radius = 0.5f * std::min(area.width(), area.height());
                    if (radius >= 1.0f) {
                        list.AddCircleFilled(centre, radius, to_u32(panel->colour), 32);
                        list.AddCircle(centre, radius, to_u32({0.85f, 0.80f, 0.70f, 0.9f}), 32,
                                       std::max(1.0f, 2.5f * s));
                        list.AddCircleFilled({centre.x - 0.3f * radius, centre.y - 0.3f * radius},
                                             0.22f * radius,
                                             to_u32(lighter(panel->colour, 0.5f), 0.6f), 16);
                    }
                } else {
                    fill_rect(list, {area.min.x, area.min.y + 6.0f * s},
                              {area.max.x, area.max.y + 6.0f * s},
                              to_u32({0.0f, 0.0f, 0.0f, 0.30f}, panel->colour.a),
                              kPanelRounding * s);
                    fill_rect(list, area.min, area.max, to_u32(panel->colour), kPanelRounding * s);
                    outline_rect(list, area.min, area.max,
                                 to_u32(lighter(panel->colour, 0.25f), 0.5f), kPanelRounding * s, 0,
                                 std::max(1.0f, 2.0f * s));
                }
            } else if (const auto* text = dynamic_cast<const Text*>(&widget)) {
                const float wanted = text->font_size * s;
                const PixelRect text_rect = text_area(area, wanted);
                const Face& face = text_face(text->font_size);
                const std::string words = shown_words(text->text);
                const float pixels = fitted_size(
                    *font_for(face, wanted), wanted,
                    std::min(wanted, kLeastTextPoints * placement.point), text_rect, words);
                draw_text_block(list,
                                {font_for(face, pixels), pixels, text->colour,
                                 shown_alignment(text->alignment)},
                                text_rect, words);
            } else if (const auto* button = dynamic_cast<const Button*>(&widget)) {
                const bool over = area.contains(mouse);
                const bool pressed = pointer.held && over && area.contains(held_from);
                // One highlight: the mouse lights a button only while it, not a key, was used
                // last (Engine::pointer_leads); otherwise the focus outline below is the one.
                const bool hovered =
                    pointer.hovering && over && !pointer.held && engine.pointer_leads();
                Colour face_colour = button->colour;
                if (!button->interactable) {
                    face_colour = muted(face_colour);
                } else if (pressed) {
                    face_colour = darker(face_colour, 0.22f);
                } else if (hovered) {
                    face_colour = lighter(face_colour, 0.16f);
                }
                const float rounding = std::min(kButtonRounding * s, area.height() * 0.5f);
                const float lift = pressed ? 1.0f * s : 6.0f * s;
                const float sink = pressed ? 4.0f * s : 0.0f;
                const ImVec2 top{area.min.x, area.min.y + sink};
                const ImVec2 bottom{area.max.x, area.max.y + sink};
                fill_rect(list, {area.min.x, area.min.y + lift}, {area.max.x, area.max.y + lift},
                          to_u32(darker(face_colour, 0.55f)), rounding);
                fill_rect(list, top, bottom, to_u32(face_colour), rounding);
                outline_rect(list, top, bottom, to_u32(lighter(face_colour, 0.35f), 0.6f), rounding,
                             0, std::max(1.0f, 2.0f * s));
                // The keyboard's focus: a bright outline just outside the button.
                if (button->has_focus()) {
                    const float gap = std::max(2.0f, 5.0f * s);
                    outline_rect(list, {top.x - gap, top.y - gap}, {bottom.x + gap, bottom.y + gap},
                                 to_u32(kFocusColour), rounding + gap, 0, std::max(2.0f, 5.0f * s));
                }
                // The label shrinks to fit a narrow button rather than run over its edges, as
                // far as its row of buttons needs (see label_sizes).
                const PixelRect label_area = button_label_area(PixelRect{top, bottom}, s);
                const auto row = label_sizes.find(button_row_key(*button));
                const float pixels = row != label_sizes.end() ? row->second : button->font_size * s;
                const Colour label_colour =
                    button->interactable ? button->label_colour : muted(button->label_colour);
                draw_text_block(
                    list, {font_for(bold_, pixels), pixels, label_colour, TextAlignment::Center},
                    label_area, shown_words(button->label));
            } else if (const auto* slider = dynamic_cast<const Slider*>(&widget)) {
                const float middle = (area.min.y + area.max.y) * 0.5f;
                const float track_half = std::max(3.0f, area.height() * 0.16f);
                const float t = std::clamp(slider->normalized_value(), 0.0f, 1.0f);
                const float handle_x = area.min.x + t * area.width();
                const bool active = pointer.held && area.contains(held_from);
                const float radius = area.height() * (active ? 0.44f : 0.38f);
                fill_rect(list, {area.min.x, middle - track_half},
                          {area.max.x, middle + track_half}, to_u32(slider->track_colour),
                          track_half);
                fill_rect(list, {area.min.x, middle - track_half}, {handle_x, middle + track_half},
                          to_u32(slider->fill_colour), track_half);
                fill_circle(list, {handle_x, middle + 3.0f * s}, radius,
                            to_u32({0.0f, 0.0f, 0.0f, 0.35f}));
                fill_circle(list, {handle_x, middle}, radius,
                            to_u32(darker(slider->fill_colour, 0.35f)));
                fill_circle(list, {handle_x, middle}, radius * 0.82f,
                            to_u32(lighter(slider->fill_colour, 0.55f)));
            }
        });
}

void WidgetPainter::draw_advert(glm::vec2 framebuffer_size, int seconds_left) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    // Laid out on a 1200-unit square fitted into the framebuffer, as the canvases are.
    const float s = advert_unit(framebuffer_size);
    const ImVec2 centre = im(framebuffer_size * 0.5f);
    fill_rect(list, {0.0f, 0.0f}, im(framebuffer_size), to_u32({0.02f, 0.02f, 0.03f, 0.92f}));
    const PixelRect card{{centre.x - 480.0f * s, centre.y - 300.0f * s},
                         {centre.x + 480.0f * s, centre.y + 300.0f * s}};
    const Colour card_colour{0.18f, 0.13f, 0.09f, 1.0f};
    fill_rect(list, card.min, card.max, to_u32(card_colour), kPanelRounding * s);
    outline_rect(list, card.min, card.max, to_u32(lighter(card_colour, 0.3f)), kPanelRounding * s,
                 0, 3.0f * s);
    const Colour cream{0.98f, 0.92f, 0.80f, 1.0f};
    const auto band = [&](float top, float height) {
        return PixelRect{{card.min.x + 40.0f * s, card.min.y + top * s},
                         {card.max.x - 40.0f * s, card.min.y + (top + height) * s}};
    };
    const auto style = [&](const Face& face, float size, const Colour& colour) {
        return TextStyle{font_for(face, size * s), size * s, colour, TextAlignment::Center};
    };
    draw_text_block(list, style(bold_, kAdvertTitleSize, cream), band(50.0f, 110.0f),
                    engine::tr("Advertisement"));
    draw_text_block(list, style(regular_, kAdvertLineSize, cream), band(190.0f, 110.0f),
                    engine::tr("A placeholder advert: nothing is sold here"));
    const int seconds = std::max(seconds_left, 0);
    const std::string countdown = engine::with_value(
        // TRANSLATORS: the placeholder advert's countdown; {} is a number of seconds.
        engine::tr_n("Closes in {}", "Closes in {}", seconds), std::to_string(seconds));
    draw_text_block(list, style(regular_, kAdvertCountdownSize, {cream.r, cream.g, cream.b, 0.7f}),
                    band(310.0f, 60.0f), countdown);
    const PixelRect close{{centre.x - 150.0f * s, card.max.y - 150.0f * s},
                          {centre.x + 150.0f * s, card.max.y - 54.0f * s}};
    const Colour close_colour{0.55f, 0.36f, 0.18f, 1.0f};
    fill_rect(list, {close.min.x, close.min.y + 6.0f * s}, {close.max.x, close.max.y + 6.0f * s},
              to_u32(darker(close_colour, 0.55f)), kButtonRounding * s);
    fill_rect(list, close.min, close.max, to_u32(close_colour), kButtonRounding * s);
    draw_text_block(list, style(bold_, kAdvertButtonSize, cream), close, engine::tr("Close"));
}

}  // namespace engine::sdl

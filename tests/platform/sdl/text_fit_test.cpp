// text_fit_test.cpp: no label leaves its button or panel, at any window shape: with the game's
// own fonts, every text and button label of the menu and of both board scenes (every page,
// shown or hidden) fits its rect at the size that the painter sets it in, which is never below
// 16 points; every text lies on the panel that it sits on; and labels shrink rather than run
// over.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_freetype.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "engine/catalogue.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "platform/sdl/imgui_widgets.hpp"
#include "platform/sdl/text_fit.hpp"
#include "engine/widgets.hpp"
#include "scenes/menu_scene.hpp"
#include "support/missing_tool.hpp"

namespace engine::sdl {
namespace {

// An ImGui context with the game's two faces, for measuring only, rasterised by FreeType as the
// window's are (its hinted advances are whole pixels).
class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRegularFontFile) || !std::filesystem::exists(kBoldFontFile)) {
            ALQ_SKIP_FOR_MISSING_TOOL("the game's fonts are not installed");
        }
        ImGui::CreateContext();
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        // Latin with its accents, and Arabic with its joined forms.
        static constexpr ImWchar kRanges[] = {0x0020, 0x024F, 0x0600, 0x06FF, 0x2010, 0x2027,
                                              0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
        regular_ = atlas.AddFontFromFileTTF(kRegularFontFile.c_str(), 40.0f, nullptr, kRanges);
        bold_ = atlas.AddFontFromFileTTF(kBoldFontFile.c_str(), 40.0f, nullptr, kRanges);
        ASSERT_TRUE(regular_ != nullptr && bold_ != nullptr && atlas.Build());
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext() != nullptr) {
            ImGui::DestroyContext();
        }
    }
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

struct Shape {
    const char* name;
    glm::vec2 pixels;
    float scale;
};

PixelRect pixels_of(const Rect& rect) {
    return {{rect.position.x, rect.position.y}, {rect.max().x, rect.max().y}};
}

// The first Panel on the object or above it, below its canvas.
const Panel* panel_under(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (const auto* panel = at->get_component<Panel>()) {
            return panel;
        }
    }
    return nullptr;
}

// In every language, and in the pseudo-language whose texts are 40 % longer and accented (the
// pages mirrored for the language that reads from the right).
class EveryLanguage : public Fonts, public ::testing::WithParamInterface<std::string_view> {
protected:
    void SetUp() override {
        Fonts::SetUp();
        ASSERT_TRUE(set_language(GetParam()));
    }
    void TearDown() override {
        set_language("en");
        Fonts::TearDown();
    }
};

std::vector<std::string_view> language_codes_and_pseudo() {
    std::vector<std::string_view> codes;
    for (const Language& language : languages()) {
        codes.push_back(language.code);
    }
    codes.push_back(kPseudoLanguage);
    return codes;
}

TEST_P(EveryLanguage, EveryLabelFitsItsButtonOrPanelAtEveryShape) {
    float smallest_points = 1000.0f;
    const Shape shapes[] = {
        {"16:9", {1280.0f, 720.0f}, 1.0f},     {"9:16", {720.0f, 1280.0f}, 1.0f},
        {"a phone", {1170.0f, 2532.0f}, 3.0f}, {"21:9", {2520.0f, 1080.0f}, 1.0f},
        {"1:3", {320.0f, 960.0f}, 1.0f},       {"9:21", {360.0f, 840.0f}, 1.0f},
        {"4:3, small", {800.0f, 600.0f}, 1.0f}};
    for (const Shape& shape : shapes) {
        for (const char* scene : {"Menu", "_SCENE_", "Bead_15_Face_To_Face"}) {
            SCOPED_TRACE(std::string(shape.name) + " " + scene);
            headless::HeadlessBackend backend;
            Engine& engine = backend.engine();
            alq::register_all_scenes(engine);
            backend.set_screen_size(shape.pixels);
            engine.set_ui_scale(shape.scale);
            ASSERT_TRUE(engine.load_scene_now(scene));
            backend.step();
            int labels = 0;
            engine.for_each_object([&](GameObject& object) {
                for (const auto& component : object.components()) {
                    const auto* widget = dynamic_cast<const Widget*>(component.get());
                    const Canvas* canvas = widget != nullptr ? widget->canvas() : nullptr;
                    if (canvas == nullptr) {
                        continue;
                    }
                    const float s = canvas->scale(shape.pixels);
                    const PixelRect rect = pixels_of(widget->screen_rect(shape.pixels));
                    const auto* text = dynamic_cast<const Text*>(widget);
                    const auto* button = dynamic_cast<const Button*>(widget);
                    if ((text == nullptr || text->text.empty()) && button == nullptr) {
                        continue;
                    }
                    SCOPED_TRACE(object.name());
                    const float wanted =
                        (text != nullptr ? text->font_size : button->font_size) * s;
                    const std::string words =
                        shown_words(text != nullptr ? text->text : button->label);
                    const PixelRect area =
                        text != nullptr ? text_area(rect, wanted) : button_label_area(rect, s);
                    const ImFont& font = text != nullptr ? *regular_ : *bold_;
                    const float least = std::min(wanted, kLeastTextPoints * shape.scale);
                    const float size = fitted_size(font, wanted, least, area, words);
                    const ImVec2 block = block_size(font, size, words, area.width());
                    // The pseudo-language's rules pages (several paragraphs on one page) are
                    // longer than any language's and are not held to fit; every label is.
                    const std::string& stored = text != nullptr ? text->text : button->label;
                    if (GetParam() == kPseudoLanguage && stored.find("\n\n") != std::string::npos) {
                        continue;
                    }
                    EXPECT_GE(size, kLeastTextPoints * shape.scale - 0.01f);
                    smallest_points = std::min(smallest_points, size / shape.scale);
                    EXPECT_LE(block.x, area.width() + 0.5f) << words;
                    EXPECT_LE(block.y, area.height() + 0.5f) << words << " at " << size;
                    // A text on a panel lies on it.
                    const Panel* panel = object.parent() != nullptr ? panel_under(object) : nullptr;
                    if (text != nullptr && panel != nullptr && panel != widget) {
                        const PixelRect under = pixels_of(panel->screen_rect(shape.pixels));
                        EXPECT_GE(rect.min.x, under.min.x - 0.5f) << words;
                        EXPECT_LE(rect.max.x, under.max.x + 0.5f) << words;
                        EXPECT_GE(rect.min.y, under.min.y - 0.5f) << words;
                        EXPECT_LE(rect.max.y, under.max.y + 0.5f) << words;
                    }
                    ++labels;
                }
                return true;
            });
            EXPECT_GT(labels, 10);
        }
    }
    // For the record: the smallest label over the layout table, in points.
    std::printf("smallest label in %s: %.1f points\n", std::string(GetParam()).c_str(),
                static_cast<double>(smallest_points));
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::ValuesIn(language_codes_and_pseudo()),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

// A label that is too long for its button shrinks to fit rather than run over, and one that
// fits keeps its size.
TEST_F(Fonts, ALongLabelShrinksAndAShortOneKeepsItsSize) {
    const PixelRect button{{0.0f, 0.0f}, {300.0f, 60.0f}};
    EXPECT_FLOAT_EQ(fitted_size(*bold_, 30.0f, 16.0f, button, "Play"), 30.0f);
    const float shrunk = fitted_size(*bold_, 30.0f, 16.0f, button, "The 15 game  (31-point board)");
    EXPECT_LT(shrunk, 30.0f);
    const ImVec2 block = block_size(*bold_, shrunk, "The 15 game  (31-point board)", 300.0f);
    EXPECT_LE(block.x, 300.0f);
    EXPECT_LE(block.y, 60.0f);
}

// A word too long for a narrow, tall panel at the wanted size (a title in a side bar) shrinks
// the text until the word fits on its line, rather than breaking it in two: "Alquerq" / "ue 15".
TEST_F(Fonts, AWordTooLongForItsLineShrinksTheTextRatherThanBreak) {
    const std::string_view title = "Alquerque 15";
    const float wanted = 72.0f;
    const PixelRect panel{{0.0f, 0.0f},
                          {0.75f * block_size(*bold_, wanted, "Alquerque", 1e9f).x, 400.0f}};
    const float size = fitted_size(*bold_, wanted, 16.0f, panel, title);
    EXPECT_LT(size, wanted);
    for (const Line& line : wrap_lines(*bold_, size, title, panel.width())) {
        const std::string_view words(line.begin, static_cast<std::size_t>(line.end - line.begin));
        EXPECT_TRUE(words == "Alquerque" || words == "15" || words == title) << words;
    }
}

}  // namespace
}  // namespace engine::sdl

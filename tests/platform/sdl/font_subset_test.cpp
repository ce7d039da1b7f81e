// font_subset_test.cpp: the fonts that the browser build ships hold only the characters the game
// draws (tools/font_characters.py lists them from the sources); every text and button label of
// every scene, on every page, shown or hidden, has its glyphs in both subset faces.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/catalogue.hpp"
#include "engine/clips.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "platform/sdl/text_fit.hpp"
#include "engine/widgets.hpp"
#include "scenes/menu_scene.hpp"
#include "shell/scene_table.hpp"

namespace engine::sdl {
namespace {

// A subset face, read whole, with stb_truetype's view of it.
struct SubsetFace {
    std::string name;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

std::vector<unsigned char> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every text and label of the scene, after its first frame, as the chosen language draws it.
std::vector<std::string> scene_texts(std::string_view scene) {
    headless::HeadlessBackend backend;
    Engine& engine = backend.engine();
    alq::register_all_scenes(engine);
    EXPECT_TRUE(engine.load_scene_now(scene));
    backend.step();
    std::vector<std::string> texts;
    engine.for_each_object([&](GameObject& object) {
        for (const auto& component : object.components()) {
            if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                texts.push_back(shown_words(text->text));
            } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
                texts.push_back(shown_words(button->label));
            }
        }
        return true;
    });
    return texts;
}

// In every language: the scenes' texts, and every text of the catalogue (the status line's and
// the results' among them), with Arabic letters in the joined forms that are drawn.
TEST(FontSubset, EveryTextOfEverySceneHasItsGlyphsInBothFaces) {
    std::vector<SubsetFace> faces;
    for (std::string_view name : {kTextFontFile, kBoldFontFile}) {
        SubsetFace& face = faces.emplace_back();
        face.name = name;
        face.bytes = read_file(std::filesystem::path(ALQ_SUBSET_FONTS_FOLDER) / name);
        ASSERT_FALSE(face.bytes.empty()) << name;
        ASSERT_NE(stbtt_InitFont(&face.info, face.bytes.data(), 0), 0) << name;
    }
    std::vector<std::string_view> scenes{alq::kMenuScene};
    for (const alq::GameScene& game : alq::kGameScenes) {
        scenes.push_back(game.name);
    }
    int characters = 0;
    for (const Language& language : languages()) {
        ASSERT_TRUE(set_language(language.code));
        std::vector<std::string> catalogue;
        for (const std::string& text : chosen_catalogue_texts()) {
            catalogue.push_back(shown_words(text));
        }
        for (std::string_view scene : scenes) {
            SCOPED_TRACE(std::string(language.code) + " " + std::string(scene));
            std::vector<std::string> texts = scene_texts(scene);
            if (scene == scenes.front()) {
                texts.insert(texts.end(), catalogue.begin(), catalogue.end());
            }
            for (const std::string& text : texts) {
                for (const char* at = text.c_str(); *at != '\0';) {
                    unsigned int code = 0;
                    at += ImTextCharFromUtf8(&code, at, nullptr);
                    if (code == '\n') {
                        continue;
                    }
                    for (const SubsetFace& face : faces) {
                        EXPECT_NE(stbtt_FindGlyphIndex(&face.info, static_cast<int>(code)), 0)
                            << face.name << " lacks U+" << std::hex << code << " of \"" << text
                            << '"';
                    }
                    ++characters;
                }
            }
        }
    }
    set_language("en");
    EXPECT_GT(characters, 100);
}

// The subset is cut down: a character the game never draws is not in it.
TEST(FontSubset, ACharacterTheGameNeverDrawsIsLeftOut) {
    const std::vector<unsigned char> bytes =
        read_file(std::filesystem::path(ALQ_SUBSET_FONTS_FOLDER) / kTextFontFile);
    stbtt_fontinfo info{};
    ASSERT_NE(stbtt_InitFont(&info, bytes.data(), 0), 0);
    EXPECT_NE(stbtt_FindGlyphIndex(&info, 'A'), 0);
    EXPECT_EQ(stbtt_FindGlyphIndex(&info, 0x0416), 0);  // Cyrillic Zhe
}

}  // namespace
}  // namespace engine::sdl

// font_loading_test.cpp: the widget painter reads its fonts through FreeType, passes over a
// damaged file with one line in the log, and falls back: on the system's copy when the data
// folder's is damaged, on ImGui's own font when no copy is usable. Whatever it accepts, ImGui's
// FreeType builder rasterises safely at every size the painter asks for (the sanitizer build
// checks that).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>
#include <imgui_freetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/clips.hpp"
#include "engine/log.hpp"
#include "platform/sdl/imgui_widgets.hpp"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// The code points the game draws (as the painter's ranges) and its rungs of pixel sizes.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0};
constexpr float kRungs[] = {12.0f, 18.0f, 27.0f, 40.0f, 60.0f, 90.0f, 135.0f, 200.0f};

using Bytes = std::vector<unsigned char>;

Bytes read_file(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t u32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Where table `tag` starts in the file.
std::size_t table(const Bytes& font, std::string_view tag) {
    const unsigned count = (font[4] << 8) | font[5];
    for (unsigned t = 0; t < count; ++t) {
        const std::size_t record = 12 + 16 * t;
        if (std::string_view(reinterpret_cast<const char*>(font.data() + record), 4) == tag) {
            return u32(font, record + 8);
        }
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Where the glyph of code point `code` starts in the file.
std::size_t glyph_start(const Bytes& font, FT_ULong code) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face),
              0);
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    const std::size_t loca = table(font, "loca");
    const bool long_offsets = font[table(font, "head") + 51] == 1;
    const std::size_t at = long_offsets
                               ? u32(font, loca + 4 * std::size_t{glyph})
                               : 2u * ((font[loca + 2 * glyph] << 8) | font[loca + 2 * glyph + 1]);
    return table(font, "glyf") + at;
}

// The font rasterised by ImGui's FreeType builder at every rung, as the window does; each glyph
// must land in the atlas whole.
void expect_rasterises(const Bytes& font, const std::string& name) {
    ImFontAtlas atlas;
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    for (const float rung : kRungs) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(font.data()),
                                   static_cast<int>(font.size()), rung, &config, kRanges);
    }
    ASSERT_TRUE(atlas.Build()) << name;
    for (const ImFont* size : atlas.Fonts) {
        EXPECT_GT(size->Glyphs.Size, 90) << name;
        for (const ImFontGlyph& glyph : size->Glyphs) {
            EXPECT_LE(glyph.U1, 1.0f) << name;
            EXPECT_LE(glyph.V1, 1.0f) << name;
        }
    }
}

// The painter's loading through folders of damaged and good files.
class FontLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = read_file(fs::path(kSystemFontsFolder) / engine::kTextFontFile);
        if (font_.empty()) {
            GTEST_SKIP() << "the system's DejaVu Sans is not installed";
        }
        root_ = fs::temp_directory_path() /
                ("alq_font_loading_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "damaged");
        write_file(root_ / "damaged" / engine::kTextFontFile,
                   Bytes(font_.begin(), font_.begin() + 100000));
        write_file(root_ / "damaged" / engine::kBoldFontFile, Bytes(3000, 0x41));
        ImGui::CreateContext();
    }
    void TearDown() override {
        if (!root_.empty()) {
            ImGui::DestroyContext();
            fs::remove_all(root_);
        }
    }
    // Loads through `folders`; the atlas must then build. The log's lines.
    std::vector<std::string> load(const FontFolders& folders) {
        CapturedLog log;
        WidgetPainter painter;
        painter.load_fonts(log, folders);
        EXPECT_TRUE(ImGui::GetIO().Fonts->Build());
        return log.lines();
    }
    // The log's lines when the data folder's regular face is `bytes`.
    std::vector<std::string> load_regular(const Bytes& bytes) {
        fs::create_directories(root_ / "data");
        write_file(root_ / "data" / engine::kTextFontFile, bytes);
        return load({root_ / "data", kSystemFontsFolder});
    }
    Bytes font_;
    fs::path root_;
};

TEST_F(FontLoadingTest, TheGamesFontsLoadAndRasterise) {
    EXPECT_TRUE(load({root_ / "nowhere", kSystemFontsFolder}).empty());
    expect_rasterises(font_, "DejaVu Sans");
    expect_rasterises(read_file(fs::path(kSystemFontsFolder) / engine::kBoldFontFile),
                      "DejaVu Sans Bold");
}

// Each damaged copy in the data folder is named once in the log, with what is wrong and the
// system's copy that is used instead.
TEST_F(FontLoadingTest, DamagedFilesArePassedOverWithOneLine) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::string why;
    };
    std::vector<Case> cases;
    for (const std::size_t length : {std::size_t{11}, std::size_t{12}, std::size_t{200},
                                     std::size_t{5000}, font_.size() / 4, font_.size() / 2}) {
        cases.push_back({"cut at " + std::to_string(length),
                         Bytes(font_.begin(), font_.begin() + static_cast<long>(length)), ""});
    }
    cases.push_back({"empty", {}, "empty or unreadable"});
    std::mt19937 random(7);
    Bytes garbage(50000);
    for (unsigned char& byte : garbage) {
        byte = static_cast<unsigned char>(random());
    }
    cases.push_back({"garbage", garbage, "not a font that FreeType reads"});
    Bytes garbage_after_header = garbage;
    std::copy(font_.begin(), font_.begin() + 12, garbage_after_header.begin());
    cases.push_back({"garbage after a good header", garbage_after_header, ""});
    cases.push_back({"zeros", Bytes(font_.size(), 0), "not a font that FreeType reads"});
    {
        // The ascender's high byte lost: the line is a third of its height, so every glyph is
        // drawn three times too big, and at the top rung too big for the builder's block.
        Bytes bytes = font_;
        bytes[table(bytes, "hhea") + 4] = 0;
        cases.push_back({"a damaged ascender", bytes, "too large"});
    }
    {
        // The first contour of 'A' ends at point 65534: far more points than the glyph holds.
        Bytes bytes = font_;
        const std::size_t glyph = glyph_start(bytes, 'A');
        bytes[glyph + 10] = 0xff;
        bytes[glyph + 11] = 0xfe;
        cases.push_back({"a glyph with more points than bytes", bytes, "U+0041 is unreadable"});
    }
    for (const Case& c : cases) {
        const std::vector<std::string> lines = load_regular(c.bytes);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const std::string& line = lines.front();
        EXPECT_EQ(line.rfind("font file " + (root_ / "data" / engine::kTextFontFile).string() +
                                 " unusable (",
                             0),
                  0u)
            << c.name << ": " << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find("), using " + std::string(kSystemFontsFolder)), std::string::npos)
            << c.name << ": " << line;
    }
}

// Random damage inside the file: whatever the painter accepts must rasterise safely at every
// rung, and whatever it refuses is named in the log.
TEST_F(FontLoadingTest, RandomDamageIsRefusedOrRasterisesSafely) {
    std::mt19937 random(2024);
    int accepted = 0;
    int refused = 0;
    for (int trial = 0; trial < 40; ++trial) {
        Bytes bytes = font_;
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int hit = 0; hit < hits; ++hit) {
            bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
        }
        const std::vector<std::string> lines = load_regular(bytes);
        if (lines.empty()) {
            ++accepted;
            expect_rasterises(bytes, "trial " + std::to_string(trial));
        } else {
            ++refused;
            EXPECT_EQ(lines.size(), 1u) << "trial " << trial;
        }
    }
    // Most damage lands in glyphs the game never draws, or in bytes that any value suits: both
    // kinds of outcome must occur.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(FontLoadingTest, TheDataFoldersFontsComeFirst) {
    fs::create_directories(root_ / "data");
    fs::copy_file(fs::path(kSystemFontsFolder) / engine::kTextFontFile,
                  root_ / "data" / engine::kTextFontFile);
    fs::copy_file(fs::path(kSystemFontsFolder) / engine::kBoldFontFile,
                  root_ / "data" / engine::kBoldFontFile);
    // The data folder's copies are used: the system folder named here holds only damage.
    EXPECT_TRUE(load({root_ / "data", root_ / "damaged"}).empty());
    // A data folder without fonts is no news.
    EXPECT_TRUE(load({root_ / "nowhere", kSystemFontsFolder}).empty());
}

TEST_F(FontLoadingTest, ADamagedCopyFallsBackOnTheNextThenOnImGuisFont) {
    const std::vector<std::string> system = load({root_ / "damaged", kSystemFontsFolder});
    ASSERT_EQ(system.size(), 2u);
    for (const std::string& line : system) {
        EXPECT_NE(line.find("unusable"), std::string::npos) << line;
        EXPECT_NE(line.find(", using " + std::string(kSystemFontsFolder)), std::string::npos)
            << line;
    }
    const std::vector<std::string> builtin = load({root_ / "damaged", root_ / "damaged"});
    ASSERT_EQ(builtin.size(), 2u);
    for (const std::string& line : builtin) {
        EXPECT_NE(line.find("using ImGui's default font"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace engine::sdl

// font_check_test.cpp: damaged font files are caught before ImGui rasterises them, and the
// widget painter then falls back: on the system's copy when the data folder's is damaged, on
// ImGui's own font when no copy is usable. Randomly damaged copies that pass the check must
// rasterise without reading outside the file (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <imgui.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/clips.hpp"
#include "platform/log.hpp"
#include "platform/sdl/font_check.hpp"
#include "platform/sdl/imgui_widgets.hpp"
#include "support/missing_tool.hpp"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// The code points the game draws (as the painter's ranges).
constexpr std::uint16_t kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0};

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
void put16(Bytes& b, std::size_t at, std::uint16_t value) {
    b[at] = static_cast<unsigned char>(value >> 8);
    b[at + 1] = static_cast<unsigned char>(value);
}
void put32(Bytes& b, std::size_t at, std::uint32_t value) {
    put16(b, at, static_cast<std::uint16_t>(value >> 16));
    put16(b, at + 2, static_cast<std::uint16_t>(value));
}

// The directory record of table `tag`.
std::size_t table_record(const Bytes& font, std::string_view tag) {
    const unsigned count = (font[4] << 8) | font[5];
    for (unsigned t = 0; t < count; ++t) {
        if (std::string_view(reinterpret_cast<const char*>(font.data() + 12 + 16 * t), 4) == tag) {
            return 12 + 16 * t;
        }
    }
    ADD_FAILURE() << "no table " << tag;
    return 12;
}

// Where the glyph of code point `code` starts in the file.
std::size_t glyph_offset(const Bytes& font, int code) {
    stbtt_fontinfo info;
    EXPECT_NE(stbtt_InitFont(&info, font.data(), 0), 0);
    const int glyph = stbtt_FindGlyphIndex(&info, code);
    const std::size_t loca = u32(font, table_record(font, "loca") + 8);
    const std::size_t glyf = u32(font, table_record(font, "glyf") + 8);
    const bool long_offsets = info.indexToLocFormat == 1;
    const std::size_t at = long_offsets
                               ? u32(font, loca + 4 * static_cast<std::size_t>(glyph))
                               : 2u * ((font[loca + 2 * glyph] << 8) | font[loca + 2 * glyph + 1]);
    return glyf + at;
}

// Rasterises the font through ImGui's own builder, as the window does.
bool rasterises(const Bytes& font) {
    ImFontAtlas atlas;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(font.data()),
                               static_cast<int>(font.size()), 18.0f, &config, kRanges);
    return atlas.Build();
}

class FontCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = read_file(fs::path(kSystemFontsFolder) / engine::kTextFontFile);
        if (font_.empty()) {
            ALQ_SKIP_FOR_MISSING_TOOL("the system's DejaVu Sans is not installed");
        }
    }
    Bytes font_;
};

TEST_F(FontCheckTest, TheGamesFontsPassAndRasterise) {
    EXPECT_EQ(font_problem(font_, kRanges), "");
    EXPECT_TRUE(rasterises(font_));
    const Bytes bold = read_file(fs::path(kSystemFontsFolder) / engine::kBoldFontFile);
    EXPECT_EQ(font_problem(bold, kRanges), "");
}

TEST_F(FontCheckTest, DamagedFilesAreCaught) {
    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{200}, std::size_t{5000},
          font_.size() / 4, font_.size() / 2, font_.size() - 1}) {
        cases.push_back({"cut at " + std::to_string(length),
                         Bytes(font_.begin(), font_.begin() + static_cast<long>(length))});
    }
    std::mt19937 random(7);
    Bytes garbage(50000);
    for (unsigned char& byte : garbage) {
        byte = static_cast<unsigned char>(random());
    }
    cases.push_back({"garbage", garbage});
    Bytes garbage_after_header = garbage;
    std::copy(font_.begin(), font_.begin() + 12, garbage_after_header.begin());
    cases.push_back({"garbage after a good header", garbage_after_header});
    cases.push_back({"zeros", Bytes(font_.size(), 0)});
    {
        Bytes bytes = font_;
        put32(bytes, table_record(bytes, "glyf") + 12, 0xfffffff0u);
        cases.push_back({"glyph table longer than the file", bytes});
    }
    {
        Bytes bytes = font_;
        put16(bytes, u32(bytes, table_record(bytes, "maxp") + 8) + 4, 0xffff);
        cases.push_back({"more glyphs than locations", bytes});
    }
    {
        Bytes bytes = font_;
        put16(bytes, u32(bytes, table_record(bytes, "hhea") + 8) + 34, 0xffff);
        cases.push_back({"more metrics than glyphs", bytes});
    }
    {
        Bytes bytes = font_;
        const std::size_t glyph = glyph_offset(bytes, 'A');
        put16(bytes, glyph + 10, 0xfffe);  // the first contour ends at point 65534
        cases.push_back({"a glyph with more points than bytes", bytes});
    }
    {
        Bytes bytes = font_;
        const std::size_t glyph = glyph_offset(bytes, 'A');
        stbtt_fontinfo info;
        stbtt_InitFont(&info, bytes.data(), 0);
        const int self = stbtt_FindGlyphIndex(&info, 'A');
        put16(bytes, glyph, 0xffff);                                 // composite
        put16(bytes, glyph + 10, 0);                                 // one part, no more
        put16(bytes, glyph + 12, static_cast<std::uint16_t>(self));  // made of itself
        cases.push_back({"a composite glyph made of itself", bytes});
    }
    {
        Bytes bytes = font_;
        stbtt_fontinfo info;
        stbtt_InitFont(&info, bytes.data(), 0);
        const auto map = static_cast<std::size_t>(info.index_map);
        if (((bytes[map] << 8) | bytes[map + 1]) == 4) {
            put16(bytes, map + 8, 0xfff0);  // the search range
        } else {
            put32(bytes, map + 12, 0x0fffffffu);  // the group count
        }
        cases.push_back({"a character map whose search runs outside it", bytes});
    }
    for (const Case& c : cases) {
        EXPECT_NE(font_problem(c.bytes, kRanges), "") << c.name;
    }
}

// Random damage inside the file: whatever passes the check must rasterise safely.
TEST_F(FontCheckTest, RandomDamageThatPassesRasterisesSafely) {
    std::mt19937 random(2024);
    int passed = 0;
    int caught = 0;
    for (int trial = 0; trial < 120; ++trial) {
        Bytes bytes = font_;
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int hit = 0; hit < hits; ++hit) {
            bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
        }
        if (font_problem(bytes, kRanges).empty()) {
            ++passed;
            EXPECT_TRUE(rasterises(bytes)) << "trial " << trial;
        } else {
            ++caught;
        }
    }
    // Most single-byte damage lands in glyphs the game never draws, or in bytes that any value
    // suits: both kinds of outcome must occur.
    EXPECT_GT(passed, 0);
    EXPECT_GT(caught, 0);
}

// The painter's fallbacks, through folders of damaged and good files.
class FontFallbackTest : public FontCheckTest {
protected:
    void SetUp() override {
        FontCheckTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        root_ = fs::temp_directory_path() /
                ("alq_font_fallback_" +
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
    // Loads through `folders`; the atlas must then build.
    std::vector<std::string> load(const FontFolders& folders) {
        CapturedLog log;
        WidgetPainter painter;
        painter.load_fonts(log, folders);
        EXPECT_TRUE(ImGui::GetIO().Fonts->Build());
        return log.lines();
    }
    fs::path root_;
};

TEST_F(FontFallbackTest, TheDataFoldersFontsComeFirst) {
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

TEST_F(FontFallbackTest, ADamagedCopyFallsBackOnTheNextThenOnImGuisFont) {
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

// font_check.hpp: checks a TrueType font file before the widget layer rasterises it. The
// rasteriser (stb_truetype, inside ImGui) trusts every offset and count in the file, so a
// truncated or damaged file would make it read past the file's end or stop the game on an
// assertion; a file that passes here stays within its bytes for the glyphs the game draws.
//
//   const std::string problem = font_problem(bytes, ranges);
//   if (!problem.empty()) log.write("font unusable: " + problem);
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine::sdl {

// Why the font in `bytes` cannot be used for the code points in `ranges` (pairs of first and
// last, ended by a 0, as ImGui's glyph ranges are); empty when it can. Checked: the table
// directory and every table within the file; the header, the glyph count, the metrics and the
// glyph locations; the character map's lookup for each code point; and each glyph drawn for
// them, composite glyphs through their parts.
std::string font_problem(std::span<const unsigned char> bytes, const std::uint16_t* ranges);

}  // namespace engine::sdl

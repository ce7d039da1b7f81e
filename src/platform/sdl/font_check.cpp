// font_check.cpp: a bounds check of a TrueType file along the paths that stb_truetype reads.
#include "platform/sdl/font_check.hpp"

#include <stb_truetype.h>

#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace engine::sdl {

namespace {

// Composite glyphs nest at most this deep (real fonts use two or three levels); deeper means a
// loop, which the rasteriser would follow for ever.
constexpr int kDeepestComposite = 8;

// Big-endian reads that fail instead of reading past the end.
class Bytes {
public:
    // Keeps a view and no copy, so the file's bytes must outlive this object and the Font that
    // refers to it.
    explicit Bytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    // Compares by subtraction because offset + length could wrap round; the first test keeps the
    // subtraction from going below zero. In a file of 100 bytes, (98, 2) fits, while (99, 2) fails
    // since 2 is more than the 1 byte left. A length of 0 at offset 100 still counts as inside.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const {
        if (!holds(offset, 2)) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>((bytes_[offset] << 8) | bytes_[offset + 1]);
    }
    // Joins two u16 reads, so a value that is cut in half fails as a whole: in a file of 98 bytes,
    // u32(96) finds its high half but not its low one.
    std::optional<std::uint32_t> u32(std::uint64_t offset) const {
        const auto high = u16(offset);
        const auto low = u16(offset + 2);
        if (!high || !low) {
            return std::nullopt;
        }
        return (std::uint32_t{*high} << 16) | *low;
    }
    std::optional<std::uint8_t> u8(std::uint64_t offset) const {
        if (!holds(offset, 1)) {
            return std::nullopt;
        }
        return bytes_[offset];
    }

private:
    std::span<const unsigned char> bytes_;
};

// A byte range counted from the start of the file. It serves for the font's tables and, as
// glyph_range's result, for a single glyph.
struct Table {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// What the checks have learnt of the font.
struct Font {
    // Refers to the Bytes in font_problem, which is declared before the Font and so outlives it.
    const Bytes& bytes;
    Table cmap, glyf, head, hhea, hmtx, loca, maxp;
    // Stays 0 until font_problem has read maxp; glyph_problem treats any number from here up as a
    // glyph without outline.
    std::uint32_t glyph_count = 0;
    bool long_offsets = false;
};

// The byte range of glyph `glyph` within glyf (empty for a glyph without outline); nullopt when
// loca does not say.
std::optional<Table> glyph_range(const Font& font, std::uint32_t glyph) {
    // Reads one loca entry as an offset into glyf. The short form stores half the offset in 16
    // bits, so a stored 150 means byte 300; the long form stores the offset itself in 32 bits.
    const auto at = [&](std::uint32_t index) -> std::optional<std::uint32_t> {
        if (font.long_offsets) {
            return font.bytes.u32(std::uint64_t{font.loca.offset} + 4ull * index);
        }
        const auto half = font.bytes.u16(std::uint64_t{font.loca.offset} + 2ull * index);
        return half ? std::optional<std::uint32_t>(std::uint32_t{*half} * 2) : std::nullopt;
    };
    const auto from = at(glyph);
    // A glyph ends where the next one starts, so loca needs one entry more than there are glyphs.
    // With entries 300 and 420 the glyph has 120 bytes.
    const auto to = at(glyph + 1);
    // Equal entries pass and give an empty range. Falling entries must be refused here, or the
    // length below would wrap to a huge number.
    if (!from || !to || *from > *to || *to > font.glyf.length) {
        return std::nullopt;
    }
    return Table{font.glyf.offset + *from, *to - *from};
}

// Why glyph `glyph` cannot be drawn, or empty. Walks what the rasteriser walks:
//   1. the 10-byte header;
//   2. a simple glyph's contour ends (rising), instructions, flags (with repeats) and the x and
//      y coordinates that the flags call for, all inside the glyph's bytes;
//   3. a composite glyph's parts, each a glyph of the font, checked the same way.
std::string glyph_problem(const Font& font, std::uint32_t glyph, int depth) {
    const std::string name = "glyph " + std::to_string(glyph);
    if (glyph >= font.glyph_count) {
        return {};  // the rasteriser draws nothing for it
    }
    const std::optional<Table> range = glyph_range(font, glyph);
    if (!range) {
        return name + " lies outside the glyph table";
    }
    if (range->length == 0) {
        return {};
    }
    // Step 1.
    const Bytes& bytes = font.bytes;
    const std::uint64_t begin = range->offset;
    const std::uint64_t end = begin + range->length;
    // The range lies inside glyf, and glyf inside the file, so after this test the contour count
    // can be read without looking at the result first.
    if (range->length < 10) {
        return name + " is too short";
    }
    // The count is signed: 0xffff reads as -1 and marks a composite glyph. A count of 0 takes
    // neither branch, so the glyph passes with only its header looked at.
    const auto contours = static_cast<std::int16_t>(*bytes.u16(begin));
    if (contours > 0) {
        // Step 2.
        const std::uint64_t ends = begin + 10;
        std::uint32_t previous = 0;
        for (int c = 0; c < contours; ++c) {
            const auto last = bytes.u16(ends + 2ull * static_cast<unsigned>(c));
            // u16 fails only at the end of the file, so the glyph's own end needs a separate test.
            // The order test starts with the second contour, as the first has nothing before it.
            if (!last || ends + 2ull * static_cast<unsigned>(c) + 2 > end ||
                (c > 0 && *last < previous)) {
                return name + " has bad contour ends";
            }
            previous = *last;
        }
        // A contour end is the index of its last point, so the last end gives the number of
        // points: ends 3 and 7 mean 8 points.
        const std::uint32_t points = previous + 1;
        const std::uint64_t instructions_at = ends + 2ull * static_cast<unsigned>(contours);
        const auto instructions = bytes.u16(instructions_at);
        if (!instructions || instructions_at + 2 + *instructions > end) {
            return name + " has bad instructions";
        }
        std::uint64_t at = instructions_at + 2 + *instructions;
        std::uint64_t coordinate_bytes = 0;
        // One flag byte can stand for several points, so the number of flag bytes is known only
        // after walking them. The coordinates come after the flags, and their size is summed on
        // the way.
        for (std::uint32_t point = 0; point < points;) {
            const auto flags = at < end ? bytes.u8(at++) : std::nullopt;
            if (!flags) {
                return name + " has too few flags";
            }
            std::uint32_t count = 1;
            // Bit 8 says that the next byte holds how many more times this flag applies; a repeat
            // byte of 4 makes 5 points in all.
            if ((*flags & 8) != 0) {
                const auto repeat = at < end ? bytes.u8(at++) : std::nullopt;
                if (!repeat) {
                    return name + " has too few flags";
                }
                count += *repeat;
            }
            // A coordinate takes one byte when its short bit is set. Otherwise its second bit
            // means that it equals the one before and takes no bytes, and without that bit it
            // takes two. Flag 26 (16 + 8 + 2) gives one byte for x and two for y; with a repeat
            // byte of 4 that is 5 * 3 = 15 bytes.
            const unsigned x_bytes = (*flags & 2) != 0 ? 1 : (*flags & 16) != 0 ? 0 : 2;
            const unsigned y_bytes = (*flags & 4) != 0 ? 1 : (*flags & 32) != 0 ? 0 : 2;
            coordinate_bytes += std::uint64_t{count} * (x_bytes + y_bytes);
            point += count;
        }
        // Here `at` stands just past the last flag, where the x coordinates begin.
        if (at + coordinate_bytes > end) {
            return name + " has too few coordinates";
        }
    } else if (contours < 0) {
        // Step 3.
        if (depth >= kDeepestComposite) {
            // A glyph that names itself as a part, directly or through others, would recurse
            // without end; this limit turns that into an error. Composites are followed at depths
            // 0 to 7, and a simple glyph may still sit at depth 8.
            return name + " nests its parts too deep";
        }
        std::uint64_t at = begin + 10;
        // Reads at least one part. Each turn moves `at` on by 6 bytes or more, so a list that
        // never clears its "more" bit still stops at the glyph's end.
        for (bool more = true; more;) {
            const auto flags = bytes.u16(at);
            const auto part = bytes.u16(at + 2);
            if (!flags || !part || at + 4 > end) {
                return name + " has a cut-off part";
            }
            at += 4;
            // Bit 1 makes the part's two arguments 16 bits wide instead of 8. Flags of 33 (32 + 1)
            // thus mean a part of 4 + 4 = 8 bytes with another one after it.
            at += (*flags & 1) != 0 ? 4 : 2;
            // The transform after the arguments is one scale (2 bytes), two scales (4) or a 2 by 2
            // matrix (8). The first bit found in this order decides, so the sizes are never added
            // together.
            if ((*flags & 8) != 0) {
                at += 2;
            } else if ((*flags & 64) != 0) {
                at += 4;
            } else if ((*flags & 128) != 0) {
                at += 8;
            }
            if (at > end) {
                return name + " has a cut-off part";
            }
            // The message names the part that failed, not the composite glyph that led to it.
            if (std::string problem = glyph_problem(font, *part, depth + 1); !problem.empty()) {
                return problem;
            }
            more = (*flags & 32) != 0;
        }
    }
    return {};
}

// The glyph for `code` through the character map subtable at `map` (format 0, 4, 6, 12 or 13),
// reading only within it; nullopt when the subtable would make the rasteriser read outside.
std::optional<std::uint32_t> glyph_for(const Font& font, std::uint64_t map, std::uint32_t code) {
    const Bytes& bytes = font.bytes;
    // Reads are bounded by the end of the whole cmap table; the subtable's own length field is not
    // consulted.
    const std::uint64_t cmap_end = std::uint64_t{font.cmap.offset} + font.cmap.length;
    const auto format = bytes.u16(map);
    if (!format) {
        return std::nullopt;
    }
    switch (*format) {
        case 0: {
            // Format 0 is a header of 6 bytes and 256 glyph numbers of one byte each, 262 in all.
            if (map + 262 > cmap_end) {
                return std::nullopt;
            }
            // Glyph 0 is the answer for a code that the map lacks. It is a normal result here,
            // unlike nullopt, which refuses the font.
            return code < 256 ? *bytes.u8(map + 6 + code) : 0u;
        }
        case 6: {
            const auto first = bytes.u16(map + 6);
            const auto count = bytes.u16(map + 8);
            // Format 6 is one unbroken run of codes. With first 32 and count 95 it covers 32 to
            // 126, and code 65 reads entry 33, at map + 10 + 66.
            if (!first || !count || map + 10 + 2ull * *count > cmap_end) {
                return std::nullopt;
            }
            if (code < *first || code >= std::uint32_t{*first} + *count) {
                return 0u;
            }
            return *bytes.u16(map + 10 + 2ull * (code - *first));
        }
        case 4: {
            // The binary search reads by the header's search fields: they must be the ones
            // that the segment count gives.
            const auto doubled = bytes.u16(map + 6);
            const auto search_range = bytes.u16(map + 8);
            const auto selector = bytes.u16(map + 10);
            const auto shift = bytes.u16(map + 12);
            // The field holds twice the segment count, so it must be even, and at least 2 for one
            // segment to exist.
            if (!doubled || !search_range || !selector || !shift || *doubled < 2 ||
                *doubled % 2 != 0) {
                return std::nullopt;
            }
            const std::uint32_t segments = *doubled / 2u;
            std::uint32_t power = 1;
            std::uint32_t log = 0;
            // Finds the largest power of two that is not above the segment count. For 39 segments
            // that is 32 with log 5, so the header must say 64, 5 and 78 - 64 = 14.
            while (power * 2 <= segments) {
                power *= 2;
                ++log;
            }
            if (*search_range != 2 * power || *selector != log ||
                *shift != 2 * segments - 2 * power) {
                return std::nullopt;
            }
            const std::uint64_t ends = map + 14;
            // Two padding bytes lie between the ends and the starts; the other arrays follow each
            // other directly.
            const std::uint64_t starts = ends + 2ull * segments + 2;
            const std::uint64_t deltas = starts + 2ull * segments;
            const std::uint64_t range_offsets = deltas + 2ull * segments;
            // The range offsets are the last of the four arrays, so this one test covers them all
            // and lets the loops below read entries unchecked.
            if (range_offsets + 2ull * segments > cmap_end) {
                return std::nullopt;
            }
            std::uint32_t previous_end = 0;
            for (std::uint32_t s = 0; s < segments; ++s) {
                const std::uint32_t segment_end = *bytes.u16(ends + 2ull * s);
                // A binary search finds the right segment only when the ends rise; with that
                // settled, the plain scan below can stop at the first end that reaches the code.
                if (s > 0 && segment_end < previous_end) {
                    return std::nullopt;
                }
                previous_end = segment_end;
            }
            if (code > 0xffff) {
                return 0u;
            }
            for (std::uint32_t s = 0; s < segments; ++s) {
                if (code > *bytes.u16(ends + 2ull * s)) {
                    continue;
                }
                const std::uint32_t start = *bytes.u16(starts + 2ull * s);
                // The code falls in the gap before this segment, and later segments end no lower,
                // so the map has no glyph for it.
                if (code < start) {
                    return 0u;
                }
                const std::uint32_t offset = *bytes.u16(range_offsets + 2ull * s);
                if (offset == 0) {
                    // The sum is taken modulo 65536, which lets a delta act as a negative number:
                    // code 65 with delta 65507 gives 65572, which becomes glyph 36.
                    return (code + *bytes.u16(deltas + 2ull * s)) & 0xffffu;
                }
                // The offset counts from the place of its own entry, not from the start of the
                // table. With the array at 100, segment 2, offset 8 and a code 3 past the start,
                // the glyph number is at 100 + 4 + 8 + 6 = 118.
                const std::uint64_t at = range_offsets + 2ull * s + offset + 2ull * (code - start);
                if (at + 2 > cmap_end) {
                    return std::nullopt;
                }
                return *bytes.u16(at);
            }
            return 0u;
        }
        case 12:
        case 13: {
            const auto groups = bytes.u32(map + 12);
            // A header of 16 bytes, then 12 bytes a group. The 64-bit product keeps a huge group
            // count from wrapping to a small size.
            if (!groups || map + 16 + 12ull * *groups > cmap_end) {
                return std::nullopt;
            }
            for (std::uint32_t g = 0; g < *groups; ++g) {
                const std::uint64_t group = map + 16 + 12ull * g;
                const std::uint32_t first = *bytes.u32(group);
                const std::uint32_t last = *bytes.u32(group + 4);
                if (code >= first && code <= last) {
                    const std::uint32_t glyph = *bytes.u32(group + 8);
                    // Format 12 numbers glyphs on through the group, while format 13 gives the
                    // whole group one glyph. For codes 100 to 110 and glyph 7, code 103 gives 10
                    // in the first and 7 in the second.
                    return *format == 12 ? glyph + (code - first) : glyph;
                }
            }
            return 0u;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// Step 1. The offset table and the table directory; each table inside the file, the ones the
//         rasteriser needs present, and the character map's encoding records inside it.
// Step 2. The header (glyph location format), maxp (glyph count), hhea and hmtx (metrics) and
//         loca (a location for every glyph).
// Step 3. stb_truetype's own reading of the file, which picks the character map subtable.
// Step 4. For each code point, the subtable's lookup, then the glyph it names.
std::string font_problem(std::span<const unsigned char> file, const std::uint16_t* ranges) {
    const Bytes bytes(file);
    // Step 1.
    const auto version = bytes.u32(0);
    if (!version || (*version != 0x00010000u && *version != 0x74727565u)) {
        return "not a TrueType font";
    }
    const auto table_count = bytes.u16(4);
    // Once the whole directory of 16-byte records is known to fit, the loop below can read its
    // tags and fields directly.
    if (!table_count || !bytes.holds(12, 16ull * *table_count)) {
        return "the table directory is cut off";
    }
    Font font{bytes, {}, {}, {}, {}, {}, {}, {}};
    // Pairs each tag with the field of `font` to fill, so `font` must stay in place while this
    // list is used.
    const std::array<std::pair<std::string_view, Table*>, 7> wanted{{{"cmap", &font.cmap},
                                                                     {"glyf", &font.glyf},
                                                                     {"head", &font.head},
                                                                     {"hhea", &font.hhea},
                                                                     {"hmtx", &font.hmtx},
                                                                     {"loca", &font.loca},
                                                                     {"maxp", &font.maxp}}};
    std::set<std::string_view> found;
    for (unsigned t = 0; t < *table_count; ++t) {
        const std::uint64_t record = 12 + 16ull * t;
        const std::string_view tag(reinterpret_cast<const char*>(file.data() + record), 4);
        const Table table{*bytes.u32(record + 8), *bytes.u32(record + 12)};
        // Applies to every table in the directory, including those the checks have no other use
        // for.
        if (!bytes.holds(table.offset, table.length)) {
            return "the table '" + std::string(tag) + "' runs past the end of the file";
        }
        for (const auto& [name, slot] : wanted) {
            if (tag == name) {
                *slot = table;
                found.insert(name);
            }
        }
    }
    for (const auto& [name, slot] : wanted) {
        if (found.count(name) == 0) {
            return "the table '" + std::string(name) + "' is missing";
        }
    }
    const auto encodings = bytes.u16(std::uint64_t{font.cmap.offset} + 2);
    // Four bytes of header and eight for each encoding record must fit in the table itself, not
    // merely in the file.
    if (font.cmap.length < 4 || !encodings || 4ull + 8ull * *encodings > font.cmap.length) {
        return "the character map is cut off";
    }
    for (unsigned e = 0; e < *encodings; ++e) {
        const auto subtable = bytes.u32(std::uint64_t{font.cmap.offset} + 4 + 8ull * e + 4);
        // Subtable offsets count from the start of cmap. The 2 added bytes make room for the
        // format number, the first thing that glyph_for reads.
        if (!subtable || std::uint64_t{*subtable} + 2 > font.cmap.length) {
            return "the character map points outside itself";
        }
    }

    // Step 2.
    const auto location_format = bytes.u16(std::uint64_t{font.head.offset} + 50);
    const auto glyph_count = bytes.u16(std::uint64_t{font.maxp.offset} + 4);
    const auto metrics_count = bytes.u16(std::uint64_t{font.hhea.offset} + 34);
    // The fields above were read before the table lengths are tested. That is harmless, as a read
    // past the file gives nullopt, and a value from beyond a short table is turned down here and
    // in the next two tests.
    if (font.head.length < 54 || !location_format || *location_format > 1) {
        return "the font header is damaged";
    }
    if (font.maxp.length < 6 || !glyph_count || *glyph_count == 0) {
        return "the glyph count is damaged";
    }
    // Each full metric takes 4 bytes in hmtx. There must be at least one, and no more than there
    // are glyphs.
    if (font.hhea.length < 36 || !metrics_count || *metrics_count == 0 ||
        *metrics_count > *glyph_count || 4ull * *metrics_count > font.hmtx.length) {
        return "the glyph metrics are damaged";
    }
    // Both fields must be set before glyph_range and glyph_problem run, since these depend on
    // them.
    font.glyph_count = *glyph_count;
    font.long_offsets = *location_format == 1;
    const std::uint64_t location_size = font.long_offsets ? 4 : 2;
    // The extra entry is the end of the last glyph: 200 glyphs with short offsets need 201 * 2 =
    // 402 bytes.
    if ((std::uint64_t{font.glyph_count} + 1) * location_size > font.loca.length) {
        return "the glyph locations are cut off";
    }
    // Looks at every glyph of the font, not just those in `ranges`, but only at where it lies;
    // outlines are walked in step 4 for the glyphs that are drawn.
    for (std::uint32_t glyph = 0; glyph < font.glyph_count; ++glyph) {
        if (!glyph_range(font, glyph)) {
            return "the location of glyph " + std::to_string(glyph) + " is damaged";
        }
    }

    // Step 3.
    stbtt_fontinfo info;
    // stb_truetype reads the tables without knowing the file's size, so this call has to come
    // after the checks above. An index_map of 0 means that it found no character map it can use.
    if (stbtt_GetFontOffsetForIndex(file.data(), 0) != 0 ||
        stbtt_InitFont(&info, file.data(), 0) == 0 || info.index_map == 0) {
        return "the font cannot be read";
    }

    // Step 4.
    if (std::string problem = glyph_problem(font, 0, 0); !problem.empty()) {
        return problem;
    }
    // Glyph 0 has been checked by now, whatever the ranges are. With null `ranges`, or a list that
    // starts with 0, it is the only outline checked. {32, 126, 0} is one range of 95 codes.
    for (const std::uint16_t* range = ranges; range != nullptr && range[0] != 0; range += 2) {
        // The counter is wider than the range's 16 bits: for a range that ends at 65535, a 16-bit
        // counter would wrap to 0 and never leave the loop.
        for (std::uint32_t code = range[0]; code <= range[1]; ++code) {
            const std::optional<std::uint32_t> glyph =
                glyph_for(font, static_cast<std::uint64_t>(info.index_map), code);
            if (!glyph) {
                return "the character map is damaged";
            }
            // Each lookup starts again at depth 0, because the nesting limit counts levels within
            // one glyph.
            if (std::string problem = glyph_problem(font, *glyph, 0); !problem.empty()) {
                return problem;
            }
        }
    }
    return {};
}

}  // namespace engine::sdl

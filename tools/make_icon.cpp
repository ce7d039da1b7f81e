// make_icon.cpp: alq_make_icon OUT.png SIZE draws the game's application icon, a small alquerque
// board with a few white and black beads on it, as a SIZE x SIZE PNG with a transparent surround.
//
// Every shape is drawn from its signed distance, so each edge is smoothed over one pixel at any
// size: a pixel whose centre lies half a pixel inside an edge is fully covered, one half a pixel
// outside is empty, and the ones between are blended in proportion.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;

// A point or a direction in icon units: (0, 0) is the top left corner, (1, 1) the bottom right.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
double length(Point a) {
    return std::hypot(a.x, a.y);
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// A colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

Colour mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Signed distances, negative inside the shape.
double circle_distance(Point p, Point centre, double radius) {
    return length(p - centre) - radius;
}

double segment_distance(Point p, Point from, Point to, double half_width) {
    const Point along = to - from;
    const double t = std::clamp(dot(p - from, along) / dot(along, along), 0.0, 1.0);
    const Point nearest{from.x + along.x * t, from.y + along.y * t};
    return length(p - nearest) - half_width;
}

// A square centred at (0.5, 0.5) with sides 2 * half_side and corners rounded by `radius`.
double rounded_square_distance(Point p, double half_side, double radius) {
    const double qx = std::abs(p.x - 0.5) - half_side + radius;
    const double qy = std::abs(p.y - 0.5) - half_side + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// An RGBA picture that shapes are painted over, one after another.
class Canvas {
public:
    explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size) {}

    // Paints the shape whose signed distance (in icon units) `distance` gives, in the colour
    // that `colour` gives at each point, over what is there. `softness` widens the blended edge
    // from one pixel to that many icon units (for shadows).
    template <typename Distance, typename Shade>
    void paint(Distance distance, Shade colour, double softness = 0.0) {
        const double edge = std::max(1.0 / size_, softness);
        for (int row = 0; row < size_; ++row) {
            for (int column = 0; column < size_; ++column) {
                const Point p{(column + 0.5) / size_, (row + 0.5) / size_};
                const double coverage = std::clamp(0.5 - distance(p) / edge, 0.0, 1.0);
                if (coverage > 0.0) {
                    blend(pixels_[static_cast<std::size_t>(row) * size_ + column], colour(p),
                          coverage);
                }
            }
        }
    }

    // The picture as 8-bit RGBA rows, top row first.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(pixels_.size() * 4);
        for (const Colour& pixel : pixels_) {
            for (const double channel : {pixel.r, pixel.g, pixel.b, pixel.a}) {
                const double level = std::clamp(channel, 0.0, 1.0) * 255.0;
                out.push_back(static_cast<std::uint8_t>(std::lround(level)));
            }
        }
        return out;
    }

private:
    // Porter-Duff "over" with straight alpha.
    static void blend(Colour& under, Colour over, double coverage) {
        const double top = over.a * coverage;
        const double alpha = top + under.a * (1.0 - top);
        if (alpha <= 0.0) {
            return;
        }
        const auto channel = [&](double upper, double lower) {
            return (upper * top + lower * under.a * (1.0 - top)) / alpha;
        };
        under = {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b),
                 alpha};
    }

    int size_;
    std::vector<Colour> pixels_;
};

// The board's 5 x 5 points sit at these fractions of the icon, along each axis.
constexpr double kFirstPoint = 0.2;
constexpr double kPointStep = 0.15;

Point board_point(int column, int row) {
    return {kFirstPoint + column * kPointStep, kFirstPoint + row * kPointStep};
}

// The board's lines, as pairs of (column, row) ends: the five rows, the five columns, the two
// long diagonals and the four short ones that join the middles of the sides.
std::vector<std::array<Point, 2>> board_lines() {
    std::vector<std::array<Point, 2>> lines;
    for (int i = 0; i < 5; ++i) {
        lines.push_back({board_point(0, i), board_point(4, i)});
        lines.push_back({board_point(i, 0), board_point(i, 4)});
    }
    lines.push_back({board_point(0, 0), board_point(4, 4)});
    lines.push_back({board_point(4, 0), board_point(0, 4)});
    lines.push_back({board_point(2, 0), board_point(4, 2)});
    lines.push_back({board_point(4, 2), board_point(2, 4)});
    lines.push_back({board_point(2, 4), board_point(0, 2)});
    lines.push_back({board_point(0, 2), board_point(2, 0)});
    return lines;
}

// A bead lit from the upper left: diffuse shading of a sphere and a small bright highlight.
Colour shaded_bead(Point p, Point centre, double radius, Colour base) {
    const double nx = std::clamp((p.x - centre.x) / radius, -1.0, 1.0);
    const double ny = std::clamp((p.y - centre.y) / radius, -1.0, 1.0);
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    constexpr double kLight[3] = {-0.45, -0.55, 0.70};
    const double light_length =
        std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
    const double diffuse =
        std::max(0.0, (nx * kLight[0] + ny * kLight[1] + nz * kLight[2]) / light_length);
    // The half vector between the light and a viewer straight in front.
    const double hx = kLight[0] / light_length;
    const double hy = kLight[1] / light_length;
    const double hz = kLight[2] / light_length + 1.0;
    const double half_length = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double specular =
        std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / half_length), 40.0) * 0.6;
    const double light = 0.4 + 0.6 * diffuse;
    return {std::min(1.0, base.r * light + specular), std::min(1.0, base.g * light + specular),
            std::min(1.0, base.b * light + specular), 1.0};
}

// Draws the icon:
//   1. the board's dark rim and its lighter wooden top, a rounded square;
//   2. the lines and a dot on each point;
//   3. a few beads of each side, each over a soft shadow.
Canvas draw_icon(int size) {
    Canvas canvas(size);
    const double pixel = 1.0 / size;

    // 1. The board.
    const Colour rim{0.42, 0.27, 0.14};
    const Colour wood_top{0.86, 0.66, 0.41};
    const Colour wood_bottom{0.74, 0.53, 0.30};
    canvas.paint([](Point p) { return rounded_square_distance(p, 0.46, 0.11); },
                 [&](Point) { return rim; });
    canvas.paint([](Point p) { return rounded_square_distance(p, 0.43, 0.09); },
                 [&](Point p) { return mix(wood_top, wood_bottom, p.y); });

    // 2. Lines and points, never thinner than a pixel and a bit.
    const Colour ink{0.30, 0.18, 0.09};
    const double half_width = std::max(0.007, 0.6 * pixel);
    for (const auto& [from, to] : board_lines()) {
        canvas.paint([&](Point p) { return segment_distance(p, from, to, half_width); },
                     [&](Point) { return ink; });
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const Point centre = board_point(column, row);
            canvas.paint([&](Point p) { return circle_distance(p, centre, 2.6 * half_width); },
                         [&](Point) { return ink; });
        }
    }

    // 3. Beads: black on its own half, white coming up from below, one white in the middle.
    const Colour white{0.96, 0.94, 0.89};
    const Colour black{0.20, 0.20, 0.22};
    const double radius = 0.062;
    const Point shadow_offset{0.012, 0.018};
    const Colour shadow{0.0, 0.0, 0.0, 0.4};
    const std::array<std::array<int, 2>, 5> black_beads{{{1, 0}, {3, 0}, {0, 1}, {2, 1}, {4, 1}}};
    const std::array<std::array<int, 2>, 5> white_beads{{{0, 4}, {2, 4}, {4, 4}, {1, 3}, {2, 2}}};
    const std::array sides{std::pair{black_beads, black}, std::pair{white_beads, white}};
    for (const auto& [beads, base] : sides) {
        for (const auto& [column, row] : beads) {
            const Point centre = board_point(column, row);
            const Point under{centre.x + shadow_offset.x, centre.y + shadow_offset.y};
            canvas.paint([&](Point p) { return circle_distance(p, under, radius); },
                         [&](Point) { return shadow; }, 0.03);
            canvas.paint([&](Point p) { return circle_distance(p, centre, radius); },
                         [&](Point p) { return shaded_bead(p, centre, radius, base); });
        }
    }
    return canvas;
}

// The size argument: a whole number of pixels in the range an icon theme uses.
bool parse_size(std::string_view text, int& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= kSmallestSize &&
           size <= kLargestSize;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 3 || !parse_size(argv[2], size)) {
        std::fprintf(stderr, "usage: alq_make_icon OUT.png SIZE   (SIZE %d to %d)\n", kSmallestSize,
                     kLargestSize);
        return 2;
    }
    const std::vector<std::uint8_t> bytes = draw_icon(size).bytes();
    if (stbi_write_png(argv[1], size, size, 4, bytes.data(), size * 4) == 0) {
        std::fprintf(stderr, "alq_make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

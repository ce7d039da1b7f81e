// reference_mover.hpp: a stand-alone mover written from the board lines, sharing no engine code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace alq::reference {

struct Point {
    int x = 0;
    int z = 0;
    friend bool operator==(const Point&, const Point&) = default;
    friend bool operator<(const Point& a, const Point& b) {
        return std::tie(a.x, a.z) < std::tie(b.x, b.z);
    }
};

// A board: the grid size and its lines, each written out point by point as "xz" pairs.
struct Shape {
    int rows;
    int columns;
    std::vector<std::vector<Point>> lines;

    Shape(int rows, int columns, std::vector<std::string_view> texts)
        : rows(rows), columns(columns) {
        for (std::string_view text : texts) {
            std::vector<Point> points;
            for (std::size_t i = 0; i < text.size(); i += 3) {
                points.push_back({text[i] - '0', text[i + 1] - '0'});
            }
            lines.push_back(points);
        }
    }
};

// The 5 x 5 board: rows, columns, the two long diagonals, the four sides of the diamond.
inline const Shape& shape12() {
    // clang-format off
    static const Shape shape{5, 5, {
        "00 01 02 03 04", "10 11 12 13 14", "20 21 22 23 24", "30 31 32 33 34", "40 41 42 43 44",
        "00 10 20 30 40", "01 11 21 31 41", "02 12 22 32 42", "03 13 23 33 43", "04 14 24 34 44",
        "00 11 22 33 44", "04 13 22 31 40",
        "02 11 20", "02 13 24", "20 31 42", "24 33 42",
    }};
    // clang-format on
    return shape;
}

// The 7 x 5 board: the square's rows and the two short rows, the columns (the middle three
// through the short rows), the square's diagonals, and the diamond's sides reaching one point
// into the short rows.
inline const Shape& shape15() {
    // clang-format off
    static const Shape shape{7, 5, {
        "10 11 12 13 14", "20 21 22 23 24", "30 31 32 33 34", "40 41 42 43 44", "50 51 52 53 54",
        "01 02 03", "61 62 63",
        "10 20 30 40 50", "14 24 34 44 54",
        "01 11 21 31 41 51 61", "02 12 22 32 42 52 62", "03 13 23 33 43 53 63",
        "10 21 32 43 54", "14 23 32 41 50",
        "03 12 21 30", "01 12 23 34", "30 41 52 63", "34 43 52 61",
    }};
    // clang-format on
    return shape;
}

// The points next to `p` on some line (jump = false), or two along a line (jump = true), with
// the point between for a jump; sorted.
struct Reached {
    Point to;
    Point over;
};
inline std::vector<Reached> reached(const Shape& shape, Point p, bool jump) {
    std::vector<Reached> out;
    const int gap = jump ? 2 : 1;
    for (const auto& line : shape.lines) {
        for (int k = 0; k < static_cast<int>(line.size()); ++k) {
            if (!(line[static_cast<std::size_t>(k)] == p)) {
                continue;
            }
            for (int dir : {-1, 1}) {
                const int n = k + dir * gap;
                if (n >= 0 && n < static_cast<int>(line.size())) {
                    out.push_back({line[static_cast<std::size_t>(n)],
                                   line[static_cast<std::size_t>(k + dir)]});
                }
            }
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Reached& a, const Reached& b) { return a.to < b.to; });
    return out;
}

// A position: its cells ('W', 'B', '.', '-') row by row and the side to move, 'w' or 'b'.
struct Board {
    int rows = 0;
    std::array<std::array<char, 5>, 7> cells{};
    char side = 'w';

    char at(Point p) const {
        return cells[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.z)];
    }
    char& at(Point p) {
        return cells[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.z)];
    }
};

inline Board read(std::string_view text) {
    Board board;
    const std::size_t space = text.find(' ');
    board.side = text[space + 1];
    std::size_t z = 0;
    for (char c : text.substr(0, space)) {
        if (c == '/') {
            ++board.rows;
            z = 0;
        } else {
            board.cells[static_cast<std::size_t>(board.rows)][z++] = c;
        }
    }
    ++board.rows;
    return board;
}

inline std::string write(const Board& board) {
    std::string text;
    for (int x = 0; x < board.rows; ++x) {
        text += x > 0 ? "/" : "";
        text.append(board.cells[static_cast<std::size_t>(x)].data(), 5);
    }
    return text + ' ' + board.side;
}

struct RefMove {
    Point from;
    Point to;
    bool capture = false;
    Point over;
};

// Calls visit(move) for every legal move of the side to move: a step to an empty neighbour, or
// a jump over an enemy neighbour onto the empty point beyond. Unordered.
template <class Visit>
void for_each_move(const Shape& shape, const Board& board, Visit&& visit) {
    const char own = board.side == 'w' ? 'W' : 'B';
    const char enemy = board.side == 'w' ? 'B' : 'W';
    for (const auto& line : shape.lines) {
        const int length = static_cast<int>(line.size());
        for (int k = 0; k < length; ++k) {
            const Point from = line[static_cast<std::size_t>(k)];
            if (board.at(from) != own) {
                continue;
            }
            for (int dir : {-1, 1}) {
                const int n = k + dir;
                if (n < 0 || n >= length) {
                    continue;
                }
                const Point next = line[static_cast<std::size_t>(n)];
                if (board.at(next) == '.') {
                    visit(RefMove{from, next, false, {}});
                } else if (board.at(next) == enemy && n + dir >= 0 && n + dir < length &&
                           board.at(line[static_cast<std::size_t>(n + dir)]) == '.') {
                    visit(RefMove{from, line[static_cast<std::size_t>(n + dir)], true, next});
                }
            }
        }
    }
}

// Every legal move of the side to move, ordered by origin, then destination, row-major.
inline std::vector<RefMove> moves(const Shape& shape, const Board& board) {
    std::vector<RefMove> out;
    for_each_move(shape, board, [&out](const RefMove& move) { out.push_back(move); });
    std::sort(out.begin(), out.end(), [](const RefMove& a, const RefMove& b) {
        return std::tie(a.from, a.to) < std::tie(b.from, b.to);
    });
    return out;
}

// The position after `move`, with the other side to move.
inline Board play(Board board, const RefMove& move) {
    board.at(move.to) = board.at(move.from);
    board.at(move.from) = '.';
    if (move.capture) {
        board.at(move.over) = '.';
    }
    board.side = board.side == 'w' ? 'b' : 'w';
    return board;
}

// The number of move sequences `depth` plies long.
inline std::uint64_t perft(const Shape& shape, const Board& board, int depth) {
    if (depth == 0) {
        return 1;
    }
    std::uint64_t leaves = 0;
    for_each_move(shape, board, [&](const RefMove& move) {
        leaves += depth == 1 ? 1 : perft(shape, play(board, move), depth - 1);
    });
    return leaves;
}

}  // namespace alq::reference

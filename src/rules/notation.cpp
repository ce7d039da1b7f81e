// notation.cpp: reading and writing positions as text.
#include "rules/notation.hpp"

#include <algorithm>
#include <charconv>

#include "rules/excerpt.hpp"

namespace alq {

namespace {

// A stone's name: its colour's letter and its number, "W0", "B3". Written into a buffer: GCC
// 12 at -O3 warns falsely about a short string extended by another.
std::string stone_name(char letter, int number) {
    char text[16] = {letter};
    const auto [end, status] = std::to_chars(text + 1, text + sizeof text, number);
    return std::string(text, status == std::errc() ? end : text + 1);
}

// A cell as messages name it, "(x,z)". Built by appending: GCC 12 at -O3 warns falsely about
// a string literal added in front of a temporary string.
std::string cell_text(int x, int z) {
    std::string text = "(";
    text += std::to_string(x);
    text += ',';
    text += std::to_string(z);
    text += ')';
    return text;
}

}  // namespace

template <class V>
std::optional<Position<V>> Position<V>::parse(std::string_view text, std::string& error) {
    Position position;
    // Step 1. The rows, then one space, then the side letter and nothing after it.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        error = "expected the rows, a space and the side to move (w or b)";
        return std::nullopt;
    }
    const std::string_view rows = text.substr(0, space);
    const std::string_view side = text.substr(space + 1);
    if (side != "w" && side != "b") {
        error = "the side to move must be 'w' or 'b', not " + quoted_excerpt(side);
        return std::nullopt;
    }
    position.side_to_move_ = side == "b" ? 1 : -1;

    // Step 2. Exactly the variant's number of rows, counted first (a position of the other
    // game is told by its rows, not by its first odd cell), each of five cells.
    const auto row_count = static_cast<int>(std::count(rows.begin(), rows.end(), '/')) + 1;
    if (row_count != V::rows) {
        error = "the position has " + std::to_string(row_count) + " rows; the " +
                std::to_string(V::stones_per_side) + " game's board has " + std::to_string(V::rows);
        if (row_count == Game12::rows || row_count == Game15::rows) {
            error += " (a position of the " +
                     std::to_string(row_count == Game12::rows ? Game12::stones_per_side
                                                              : Game15::stones_per_side) +
                     " game?)";
        }
        return std::nullopt;
    }
    int x = 0;
    std::size_t begin = 0;
    int white = 0;
    int black = 0;
    while (true) {
        const std::size_t slash = rows.find('/', begin);
        const std::string_view row = rows.substr(
            begin, slash == std::string_view::npos ? std::string_view::npos : slash - begin);
        if (row.size() != static_cast<std::size_t>(V::columns)) {
            error = "row " + std::to_string(x) + " has " + std::to_string(row.size()) +
                    " cells, not " + std::to_string(V::columns);
            return std::nullopt;
        }
        // Step 3. Each cell: a stone or '.' on a point, '-' exactly where there is none.
        for (int z = 0; z < V::columns; ++z) {
            const char letter = row[static_cast<std::size_t>(z)];
            const std::string where = cell_text(x, z);
            if (letter != 'W' && letter != 'B' && letter != '.' && letter != '-') {
                error = "unknown cell " + quoted_excerpt(std::string_view(&letter, 1)) + " at " +
                        where + " (use W, B, . or -)";
                return std::nullopt;
            }
            if (!V::is_point(x, z) && letter != '-') {
                error = where + " is not a point of this board and must be '-'";
                return std::nullopt;
            }
            if (V::is_point(x, z) && letter == '-') {
                error = where + " is a point of this board: use W, B or .";
                return std::nullopt;
            }
            white += letter == 'W' ? 1 : 0;
            black += letter == 'B' ? 1 : 0;
            position.cells_[x][z] = letter;
        }
        ++x;
        if (slash == std::string_view::npos) {
            break;
        }
        begin = slash + 1;
    }
    // Step 4. No side has more stones than the game gives it.
    if (white > V::stones_per_side || black > V::stones_per_side) {
        error = "a side has at most " + std::to_string(V::stones_per_side) + " stones";
        return std::nullopt;
    }
    return position;
}

template <class V>
std::string Position<V>::start_text() {
    if constexpr (V::rows == 5) {
        return "BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w";
    } else {
        return "-BBB-/BBBBB/BBBBB/BB.WW/WWWWW/WWWWW/-WWW- w";
    }
}

template <class V>
Position<V> Position<V>::start() {
    std::string error;
    return *parse(start_text(), error);
}

template <class V>
std::string Position<V>::format(const RulesBoard<V>& board, std::int32_t side_to_move) {
    std::string text;
    for (int x = 0; x < V::rows; ++x) {
        if (x > 0) {
            text += '/';
        }
        for (int z = 0; z < V::columns; ++z) {
            const StoneOf<V>* stone = board.stones_on_board[x][z];
            if (!V::is_point(x, z)) {
                text += '-';
            } else if (stone == nullptr) {
                text += '.';
            } else {
                text += stone->is_white ? 'W' : 'B';
            }
        }
    }
    text += side_to_move == 1 ? " b" : " w";
    return text;
}

template <class V>
void Position<V>::install(RulesBoard<V>& board) {
    int white = 0;
    int black = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            board.stones_on_board[x][z] = nullptr;
            const char letter = cells_[x][z];
            if (letter != 'W' && letter != 'B') {
                continue;
            }
            auto stone = std::make_shared<StoneOf<V>>();
            stone->is_white = letter == 'W';
            stone->is_active = true;
            stone->value = stone->is_white ? -kStoneValue : kStoneValue;
            stone->name = stone_name(letter, stone->is_white ? white++ : black++);
            stone->set_position(x, z);
            board.stones_on_board[x][z] = stone.get();
            stones_.push_back(std::move(stone));
        }
    }
}

template class Position<Game12>;
template class Position<Game15>;

}  // namespace alq

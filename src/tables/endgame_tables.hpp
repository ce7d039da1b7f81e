// endgame_tables.hpp: endgame tables that the game makes itself: for every material within a
// reach, the value of each position (win, draw or loss for the side to move) and its depth to
// conversion (the plies to a capture that keeps the result, or to the end), found by a
// retrograde solver.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tables/table_position.hpp"

namespace alq::tables {

// The longest count: a position is drawn once this many quiet moves have been played.
inline constexpr int kLongCount = kAnyDrawQuietMoves;
// The short count of the bare materials, two against two and one against one.
inline constexpr int kShortCount = kBareDrawQuietMoves;

// The result for the side to move, with the plies to conversion for a win or a loss.
struct TableValue {
    enum class Result : std::uint8_t { Win, Draw, Loss };
    Result result = Result::Draw;
    int depth = 0;

    bool operator==(const TableValue&) const = default;
};

// The materials that tables cover: at most `max_side` stones a side and at most `max_total`
// stones in all.
struct TableReach {
    int max_side = 0;
    int max_total = 0;
    bool covers(int mover_stones, int other_stones) const {
        return mover_stones >= 1 && other_stones >= 1 && mover_stones <= max_side &&
               other_stones <= max_side && mover_stones + other_stones <= max_total;
    }
};

// What the build found for one material at the count 0.
struct MaterialSummary {
    int mover_stones = 0;
    int other_stones = 0;
    std::uint64_t positions = 0;
    std::uint64_t wins = 0;
    std::uint64_t draws = 0;
    std::uint64_t losses = 0;
    int longest = 0;           // the longest depth to conversion of a win or a loss
    double build_seconds = 0;  // the time of the build step that made it (shared by a pair)
};

// The tables of one variant. A material "a v b" has a stones for the side to move and b for
// the other. Materials a v b and b v a are built together, since a step of one leads to the
// other; a material is built once every material with one stone less is.
template <class V>
class EndgameTables {
public:
    // Builds every material within `reach`, on `threads` threads, calling `built` after each
    // material.
    void build(TableReach reach, int threads,
               const std::function<void(const MaterialSummary&)>& built = {});

    // The reach built so far.
    const TableReach& reach() const { return reach_; }
    bool covers(const TablePosition& position) const;

    // The value of a position with `quiet` moves played without a capture, by the match's
    // end rules in their order: no stone, then no move, then the counts. Nullopt outside the
    // tables.
    std::optional<TableValue> probe(const TablePosition& position, int quiet) const;

    // The summaries of the built materials, in build order.
    const std::vector<MaterialSummary>& summaries() const { return summaries_; }
    // Bytes held by the tables.
    std::uint64_t bytes() const;

private:
    // One material's values, one byte a position: slices by the count for a bare material,
    // one slice for the others (whose count is read from the depth).
    struct Material {
        int mover_stones = 0;
        int other_stones = 0;
        std::uint64_t other_placements = 0;  // the placements of the other side's stones
        std::uint64_t positions = 0;
        int slices = 1;
        std::vector<std::uint8_t> values;
    };
    Material* material(int mover_stones, int other_stones);
    const Material* material(int mover_stones, int other_stones) const;
    void build_pair(int a, int b, int threads);
    void build_bare(int side);

    TableReach reach_{};
    std::vector<Material> materials_;
    std::array<std::array<int, 16>, 16> material_index_{};
    std::vector<MaterialSummary> summaries_;
};

extern template class EndgameTables<Game12>;
extern template class EndgameTables<Game15>;

// A move that the tables choose, and the value it keeps for the side that plays it.
struct TableChoice {
    TableMove move = kNoCoreMove;
    TableValue value;
};

// The tables' move in a position that they cover, with `quiet` moves played without a capture:
// the fastest conversion when winning, a drawing move when drawn, the longest resistance when
// losing; the first listed of equals. Nullopt outside the tables or without a move.
template <class V>
std::optional<TableChoice> best_table_move(const EndgameTables<V>& tables,
                                           const TablePosition& position, int quiet);

// The reach that the game builds for a variant: 4 v 4 in the 12 game, 4 v 3 in the 15 game.
template <class V>
constexpr TableReach default_reach() {
    return V::points == Game12::points ? TableReach{4, 8} : TableReach{4, 7};
}

}  // namespace alq::tables

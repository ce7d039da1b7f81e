// endgame_tables_test.cpp: the endgame tables against an exact solution by forward search over
// (position, count), against their own children, and on hand-made and played positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <span>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/endgame_tables.hpp"

namespace alq::tables {
namespace {

using Result = TableValue::Result;

// A position from its text (rows split by '/', 'W', 'B', '.', '-'; then 'w' or 'b'), seen from
// the side to move.
template <class V>
TablePosition position_of(std::string_view text) {
    std::uint64_t white = 0;
    std::uint64_t black = 0;
    int x = 0;
    int z = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != ' '; ++i) {
        if (text[i] == '/') {
            ++x;
            z = 0;
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << cell_bit<V>(x, z);
        white |= text[i] == 'W' ? bit : 0;
        black |= text[i] == 'B' ? bit : 0;
        ++z;
    }
    const bool white_to_move = text.substr(i + 1) == "w";
    return white_to_move ? TablePosition{white, black} : TablePosition{black, white};
}

// The text of a position, the side to move as white.
template <class V>
std::string position_text(const TablePosition& position) {
    std::string text;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const std::uint64_t bit = std::uint64_t{1} << cell_bit<V>(x, z);
            text += !V::is_point(x, z)            ? '-'
                    : (position.mover & bit) != 0 ? 'W'
                    : (position.other & bit) != 0 ? 'B'
                                                  : '.';
        }
        text += x + 1 < V::rows ? "/" : " w";
    }
    return text;
}

// The move "x,z-x,z" of a position; no move when it has none such.
template <class V>
TableMove move_of(const TablePosition& position, std::string_view text) {
    const int from = cell_bit<V>(text[0] - '0', text[2] - '0');
    const int to = cell_bit<V>(text[4] - '0', text[6] - '0');
    TableMoveList moves;
    table_moves<V>(position, moves);
    for (int m = 0; m < moves.count; ++m) {
        const TableMove move = moves.moves[static_cast<std::size_t>(m)];
        if (move_from(move) == from && move_to(move) == to) {
            return move;
        }
    }
    return kNoCoreMove;
}

// The value of the position after a move, with the count that follows it.
template <class V>
TableValue after(const EndgameTables<V>& tables, const TablePosition& position, TableMove move,
                 int quiet) {
    const TablePosition child = play_table_move(position, move);
    if (child.mover == 0) {
        return {Result::Loss, 0};
    }
    return *tables.probe(child, table_move_captures(move) ? 0 : quiet + 1);
}

// The value that a position's children give it: the fastest win, else a draw, else the longest
// loss; a capture converts, so it counts as one ply whatever follows.
class ChildrenValue {
public:
    void add(const TableValue& child, bool capture) {
        const int plies = capture ? 1 : child.depth + 1;
        if (child.result == Result::Loss) {
            fastest_win_ = std::min(fastest_win_, plies);
        } else if (child.result == Result::Draw) {
            lost_ = false;
        } else {
            longest_loss_ = std::max(longest_loss_, plies);
        }
    }
    TableValue value() const {
        if (fastest_win_ != kNone) {
            return {Result::Win, fastest_win_};
        }
        return lost_ ? TableValue{Result::Loss, longest_loss_} : TableValue{};
    }

private:
    static constexpr int kNone = 1000;
    int fastest_win_ = kNone;
    int longest_loss_ = 0;
    bool lost_ = true;
};

// The value at a count that the stored values of a position's children give it.
template <class V>
TableValue value_from_children(const EndgameTables<V>& tables, const TablePosition& position,
                               int quiet) {
    TableMoveList moves;
    table_moves<V>(position, moves);
    if (moves.count == 0) {
        return {Result::Loss, 0};
    }
    if (quiet >= table_draw_count(std::popcount(position.mover), std::popcount(position.other))) {
        return {};
    }
    ChildrenValue children;
    for (int m = 0; m < moves.count; ++m) {
        const TableMove move = moves.moves[static_cast<std::size_t>(m)];
        children.add(after(tables, position, move, quiet), table_move_captures(move));
    }
    return children.value();
}

std::string value_text(const TableValue& value) {
    const char* names[] = {"win", "draw", "loss"};
    return std::string(names[static_cast<int>(value.result)]) + " " + std::to_string(value.depth);
}

// The tables of a variant, built once for all tests of that variant.
template <class V>
const EndgameTables<V>& built_tables(TableReach reach) {
    static std::map<std::pair<int, int>, std::unique_ptr<EndgameTables<V>>> cache;
    std::unique_ptr<EndgameTables<V>>& tables = cache[{reach.max_side, reach.max_total}];
    if (!tables) {
        tables = std::make_unique<EndgameTables<V>>();
        tables->build(reach, 4);
    }
    return *tables;
}

// --- An exact solution by forward search ----------------------------------------------------

// Every position of the small materials with its value at every count from the last down to
// none, found from its children alone, with no depth to conversion: the count is part of the
// position.
template <class V>
class ForwardSolution {
public:
    explicit ForwardSolution(TableReach reach) {
        for (int total = 2; total <= reach.max_total; ++total) {
            for (int a = 1; a < total; ++a) {
                if (reach.covers(a, total - a)) {
                    solve(a, total - a);
                }
            }
        }
    }

    // The value at a count, the position's material must be solved.
    TableValue value(const TablePosition& position, int quiet) const {
        const Material& material = materials_.at(key(position));
        const std::size_t id = material.ids.at(pack(position));
        return material.values[static_cast<std::size_t>(quiet)][id];
    }

    template <class Visit>
    void for_each(Visit&& visit) const {
        for (const auto& [stones, material] : materials_) {
            for (const TablePosition& position : material.positions) {
                visit(position);
            }
        }
    }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
        }
    };
    // A child: its material and place there, whether the move captures, and whether it took
    // the last stone.
    struct Child {
        const std::vector<TableValue>* const* slices = nullptr;
        std::size_t id = 0;
        bool capture = false;
        bool last_stone = false;
    };
    struct Material {
        std::vector<TablePosition> positions;
        std::unordered_map<Key, std::size_t, KeyHash> ids;
        std::array<std::vector<TableValue>, kLongCount + 1> values;
        std::array<const std::vector<TableValue>*, kLongCount + 1> slices{};
        std::vector<std::vector<Child>> children;
    };

    static Key pack(const TablePosition& position) { return {position.mover, position.other}; }
    static std::pair<int, int> key(const TablePosition& position) {
        return {std::popcount(position.mover), std::popcount(position.other)};
    }

    void solve(int a, int b) {
        Material& material = materials_[{a, b}];
        for_each_table_position<V>(a, b, [&](const TablePosition& position) {
            material.ids[pack(position)] = material.positions.size();
            material.positions.push_back(position);
        });
        for (int quiet = 0; quiet <= kLongCount; ++quiet) {
            material.values[static_cast<std::size_t>(quiet)].resize(material.positions.size());
            material.slices[static_cast<std::size_t>(quiet)] =
                &material.values[static_cast<std::size_t>(quiet)];
        }
        if (a != b && materials_.count({b, a}) == 0) {
            return;  // the pair is solved once both of its materials are listed
        }
        // Both materials of a pair exist: list every position's children, then solve them by
        // the count, from the last down.
        const std::pair<int, int> pair[2] = {{a, b}, {b, a}};
        const int tables = a == b ? 1 : 2;
        for (int t = 0; t < tables; ++t) {
            Material& table = materials_[pair[t]];
            for (const TablePosition& position : table.positions) {
                TableMoveList moves;
                table_moves<V>(position, moves);
                std::vector<Child>& children = table.children.emplace_back();
                for (int m = 0; m < moves.count; ++m) {
                    const TableMove move = moves.moves[static_cast<std::size_t>(m)];
                    const TablePosition next = play_table_move(position, move);
                    Child child;
                    child.capture = table_move_captures(move);
                    child.last_stone = next.mover == 0;
                    if (!child.last_stone) {
                        const Material& there = materials_.at(key(next));
                        child.slices = there.slices.data();
                        child.id = there.ids.at(pack(next));
                    }
                    children.push_back(child);
                }
            }
        }
        for (int quiet = kLongCount; quiet >= 0; --quiet) {
            for (int t = 0; t < tables; ++t) {
                Material& table = materials_[pair[t]];
                for (std::size_t id = 0; id < table.positions.size(); ++id) {
                    table.values[static_cast<std::size_t>(quiet)][id] =
                        from_children(table.positions[id], table.children[id], quiet);
                }
            }
        }
    }

    static TableValue from_children(const TablePosition& position,
                                    const std::vector<Child>& children, int quiet) {
        if (children.empty()) {
            return {Result::Loss, 0};
        }
        if (quiet >=
            table_draw_count(std::popcount(position.mover), std::popcount(position.other))) {
            return {};
        }
        ChildrenValue value;
        for (const Child& child : children) {
            value.add(child.last_stone ? TableValue{Result::Loss, 0}
                                       : (*child.slices[child.capture ? 0 : quiet + 1])[child.id],
                      child.capture);
        }
        return value.value();
    }

    std::map<std::pair<int, int>, Material> materials_;
};

// Every position of the small materials, at every count, has the value that the forward
// search finds with the count as part of the position.
template <class V>
void expect_forward_solution(TableReach reach) {
    const ForwardSolution<V> exact(reach);
    const EndgameTables<V>& tables = built_tables<V>(reach);
    int wrong = 0;
    exact.for_each([&](const TablePosition& position) {
        for (int quiet = 0; quiet <= kLongCount && wrong < 5; ++quiet) {
            const TableValue expected = exact.value(position, quiet);
            const TableValue found = *tables.probe(position, quiet);
            if (found != expected) {
                ++wrong;
                ADD_FAILURE() << position_text<V>(position) << " count " << quiet << ": tables "
                              << value_text(found) << ", forward search " << value_text(expected);
            }
        }
    });
}

// The materials that the two checks of whole tables cover. Under the sanitizers, which make
// the solver and the checks about twenty times slower, they cover smaller materials through the
// same code.
#ifdef ALQ_SMALLER_TABLES
constexpr TableReach kForwardReach12{3, 3};
constexpr TableReach kForwardReach15{2, 4};
constexpr TableReach kChildrenReach12{3, 5};
constexpr TableReach kChildrenReach15{3, 4};
constexpr TableReach kSlicedReach12{2, 3};
constexpr TableReach kSlicedReach15{2, 3};
#else
constexpr TableReach kForwardReach12{3, 4};
constexpr TableReach kForwardReach15{3, 4};
constexpr TableReach kChildrenReach12{3, 6};
constexpr TableReach kChildrenReach15{4, 5};
constexpr TableReach kSlicedReach12{3, 5};
constexpr TableReach kSlicedReach15{2, 4};
#endif

TEST(EndgameTables, SmallMaterialsMatchAForwardSearchAtEveryCount) {
    expect_forward_solution<Game12>(kForwardReach12);
    expect_forward_solution<Game15>(kForwardReach15);
}

// --- Every value follows from the children --------------------------------------------------

template <class V>
void expect_values_follow_from_children(TableReach reach, std::initializer_list<int> counts) {
    const EndgameTables<V>& tables = built_tables<V>(reach);
    for (int a = 1; a <= reach.max_side; ++a) {
        for (int b = 1; b <= reach.max_side; ++b) {
            if (!reach.covers(a, b)) {
                continue;
            }
            int wrong = 0;
            for_each_table_position<V>(a, b, [&](const TablePosition& position) {
                for (const int quiet : counts) {
                    const TableValue expected = value_from_children(tables, position, quiet);
                    const TableValue found = *tables.probe(position, quiet);
                    if (found != expected && wrong++ < 5) {
                        ADD_FAILURE()
                            << a << "v" << b << std::hex << " mover " << position.mover << " other "
                            << position.other << std::dec << " count " << quiet << ": stored "
                            << value_text(found) << ", children give " << value_text(expected);
                    }
                }
            });
        }
    }
}

TEST(EndgameTables, EveryStoredValueFollowsFromItsChildren) {
    expect_values_follow_from_children<Game12>(kChildrenReach12, {0, 99});
    expect_values_follow_from_children<Game15>(kChildrenReach15, {0, 99});
}

// --- A build in steps ------------------------------------------------------------------------

// How a build is sliced: by pieces of rows, against a deadline, or one call on one thread.
struct Slicing {
    const char* what;
    std::uint64_t pieces;
    std::chrono::microseconds slice;
};

// Every slicing must give the bytes and the summaries of the one-call build on four threads,
// material by material; a build with no budget left makes no progress and is not done.
template <class V>
void expect_sliced_builds_match(TableReach reach) {
    const EndgameTables<V>& whole = built_tables<V>(reach);
    const std::vector<Slicing> slicings = {
        {"one piece a step", 1, {}},
        {"three pieces a step", 3, {}},
        {"a thousand pieces a step", 1000, {}},
        {"20 microseconds a step", 0, std::chrono::microseconds{20}},
        {"one call on one thread", 0, {}}};
    for (const Slicing& slicing : slicings) {
        SCOPED_TRACE(slicing.what);
        EndgameTables<V> sliced;
        std::vector<MaterialSummary> reported;
        TableBuild<V> job(sliced, reach, 1,
                          [&](const MaterialSummary& summary) { reported.push_back(summary); });
        EXPECT_FALSE(job.step(BuildBudget{0, std::nullopt}));
        int steps = 0;
        if (slicing.pieces > 0) {
            while (!job.step(BuildBudget{slicing.pieces, std::nullopt})) {
                ++steps;
            }
        } else if (slicing.slice.count() > 0) {
            while (!job.step(BuildBudget{std::numeric_limits<std::uint64_t>::max(),
                                         std::chrono::steady_clock::now() + slicing.slice})) {
                ++steps;
            }
        } else {
            EXPECT_TRUE(job.step(BuildBudget{}));
        }
        EXPECT_TRUE(job.done());
        EXPECT_TRUE(job.step(BuildBudget{0, std::nullopt})) << "a done build stays done";
        if (slicing.pieces == 1) {
            EXPECT_GT(steps, 1000) << "one piece a step takes many steps";
        }
        ASSERT_EQ(reported.size(), whole.summaries().size());
        for (std::size_t m = 0; m < reported.size(); ++m) {
            const MaterialSummary& expected = whole.summaries()[m];
            const MaterialSummary& got = reported[m];
            SCOPED_TRACE(testing::Message() << got.mover_stones << "v" << got.other_stones);
            EXPECT_EQ(got.mover_stones, expected.mover_stones);
            EXPECT_EQ(got.other_stones, expected.other_stones);
            EXPECT_EQ(got.wins, expected.wins);
            EXPECT_EQ(got.draws, expected.draws);
            EXPECT_EQ(got.losses, expected.losses);
            EXPECT_EQ(got.longest, expected.longest);
            const std::span<const std::uint8_t> want =
                whole.material_bytes(expected.mover_stones, expected.other_stones);
            const std::span<const std::uint8_t> have =
                sliced.material_bytes(got.mover_stones, got.other_stones);
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(std::equal(want.begin(), want.end(), have.begin(), have.end()))
                << "the bytes differ";
        }
        EXPECT_EQ(sliced.bytes(), whole.bytes());
    }
}

TEST(EndgameTables, ABuildInStepsGivesTheSameBytesHoweverItIsSliced) {
    expect_sliced_builds_match<Game12>(kSlicedReach12);
    expect_sliced_builds_match<Game15>(kSlicedReach15);
}

// --- Hand-made and played positions ---------------------------------------------------------

// A position, its count, the value the tables must give it, and moves with the value each
// must leave to the other side.
struct PlayedCase {
    const char* what;
    const char* position;
    int quiet;
    Result result;
    std::vector<std::pair<const char*, Result>> moves;
};

template <class V>
void expect_played_cases(const EndgameTables<V>& tables, const std::vector<PlayedCase>& cases) {
    for (const PlayedCase& played : cases) {
        SCOPED_TRACE(played.what);
        const TablePosition position = position_of<V>(played.position);
        const std::optional<TableValue> value = tables.probe(position, played.quiet);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->result, played.result);
        for (const auto& [text, result] : played.moves) {
            const TableMove move = move_of<V>(position, text);
            ASSERT_NE(move, kNoCoreMove) << text;
            EXPECT_EQ(after(tables, position, move, played.quiet).result, result) << text;
        }
    }
}

// Which moves of a position keep its value: the set of those whose child has `result`.
template <class V>
std::vector<std::string> moves_leaving(const EndgameTables<V>& tables, const char* text, int quiet,
                                       Result result) {
    const TablePosition position = position_of<V>(text);
    TableMoveList moves;
    table_moves<V>(position, moves);
    std::vector<std::string> found;
    for (int m = 0; m < moves.count; ++m) {
        const TableMove move = moves.moves[static_cast<std::size_t>(m)];
        if (after(tables, position, move, quiet).result == result) {
            const int from = move_from(move);
            const int to = move_to(move);
            std::ostringstream name;
            name << bit_row<V>(from) << ',' << bit_column<V>(from) << '-' << bit_row<V>(to) << ','
                 << bit_column<V>(to);
            found.push_back(name.str());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The end rules in their order: a side without a move has lost before the count can draw, so
// a move on the last quiet ply that leaves the other side without one wins, as does a capture
// there; one ply later the count has drawn.
TEST(EndgameTables, TheLastQuietPlyStillDecidesAndTheNextDraws) {
    const EndgameTables<Game15>& tables = built_tables<Game15>({4, 5});
    const char* corner = "-WBW-/..W../.W.../...../...../...../-...- w";
    const char* bare_capture = "-W.B-/W.B../...../...../...../...../-...- w";
    const char* bare_three = "-BBW-/W..../...../...../...../...../-...- w";
    expect_played_cases<Game15>(
        tables,
        {{"a block on the 100th quiet ply",
          corner,
          99,
          Result::Win,
          {{"2,1-2,2", Result::Loss}, {"1,2-2,2", Result::Draw}, {"0,3-1,3", Result::Draw}}},
         {"the count drawn", corner, 100, Result::Draw, {}},
         {"a capture on the 20th quiet ply of two against two", bare_capture, 19, Result::Win, {}},
         {"the short count drawn", bare_capture, 20, Result::Draw, {}},
         {"a win in 3 that fits the short count", bare_three, 17, Result::Win, {}},
         {"a win in 3 that does not", bare_three, 18, Result::Draw, {}}});
    EXPECT_EQ(tables.probe(position_of<Game15>(corner), 99)->depth, 1);
    EXPECT_EQ(tables.probe(position_of<Game15>(bare_three), 0)->depth, 3);
}

TEST(EndgameTables, PlayedEndingsKeepTheirValues) {
    const EndgameTables<Game12>& tables12 = built_tables<Game12>(default_reach<Game12>());
    // A capture resets the count, and the won 4 v 2 must not give a stone away for it.
    expect_played_cases<Game12>(tables12, {{"4v2 at count 35",
                                            "B.W.W/...../W.W.B/...../..... w",
                                            35,
                                            Result::Win,
                                            {{"2,2-3,3", Result::Draw},
                                             {"0,2-0,3", Result::Loss},
                                             {"0,4-0,3", Result::Loss},
                                             {"2,0-2,1", Result::Loss},
                                             {"2,2-1,2", Result::Loss}}}});
    EXPECT_EQ(moves_leaving(tables12, ".W..B/...../....W/.B.../..B.B b", 88, Result::Loss),
              std::vector<std::string>{"3,1-3,2"})
        << "near the count's end only one move converts in time";
    EXPECT_EQ(moves_leaving(tables12, ".B.../...BW/BW..B/...WW/..... b", 0, Result::Loss),
              std::vector<std::string>{"1,3-1,2"})
        << "the capture 2,4-4,2 meets a recapture into a drawn 3 v 3";

    const EndgameTables<Game15>& tables15 = built_tables<Game15>({4, 5});
    EXPECT_EQ(
        moves_leaving(tables15, "-.WW-/.B.B./...../...../...../...../-.B.- b", 0, Result::Loss),
        std::vector<std::string>{"1,3-2,3"});
    for (const int quiet : {10, 25}) {
        SCOPED_TRACE(quiet);
        const char* lone = "-...-/...../W..../...../..W../.B.../-...- b";
        EXPECT_EQ(tables15.probe(position_of<Game15>(lone), quiet)->result, Result::Draw);
        const TablePosition position = position_of<Game15>(lone);
        EXPECT_EQ(after(tables15, position, move_of<Game15>(position, "5,1-5,0"), quiet).result,
                  Result::Draw);
        EXPECT_EQ(after(tables15, position, move_of<Game15>(position, "5,1-6,1"), quiet).result,
                  Result::Win);
    }
}

}  // namespace
}  // namespace alq::tables

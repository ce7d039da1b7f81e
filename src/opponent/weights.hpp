// weights.hpp: the position weights of both variants. A capture is worth 10 plus the weight of
// the point where the captured stone stood.
#pragma once

#include "rules/board.hpp"

namespace alq {

// The weight tables of a variant: the default one, which favours the centre, and the flat one
// of the top level.
template <class V>
struct WeightTables;

template <>
struct WeightTables<Game12> {
    static constexpr WeightTable<Game12> default_table{{
        {-2, -2, -2, -2, -2},
        {-2, 3, 3, 3, -2},
        {-2, 3, 6, 3, -2},
        {-2, 3, 3, 3, -2},
        {-2, -2, -2, -2, -2},
    }};
    static constexpr WeightTable<Game12> flat_table{{
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
    }};
};

// The corner entries (-100) belong to cells that are not points; no stone ever stands there.
template <>
struct WeightTables<Game15> {
    static constexpr WeightTable<Game15> default_table{{
        {-100, -2, -2, -2, -100},
        {-2, 3, 3, 3, -2},
        {-2, 3, 3, 3, -2},
        {-2, 3, 6, 3, -2},
        {-2, 3, 3, 3, -2},
        {-2, 3, 3, 3, -2},
        {-100, -2, -2, -2, -100},
    }};
    static constexpr WeightTable<Game15> flat_table{{
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1},
    }};
};

}  // namespace alq

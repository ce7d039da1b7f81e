// opponent_config.cpp: the computer opponent's configuration for a match: the weight tables, the
// difficulty and whether the computer plays player 2.
#include "opponent/opponent.hpp"

#include <string>

#include "opponent/opponent_log_lines.hpp"

namespace alq {

template <class V>
ComputerOpponent<V>::ComputerOpponent()
    : log_sink(&null_log_), random_factory(engine::clock_seeded_random()) {
    load_weight_tables();
}

template <class V>
void ComputerOpponent<V>::load_weight_tables() {
    default_values = WeightTables<V>::default_table;
    this->flat_values() = WeightTables<V>::flat_table;
    this->extra_values = &default_values;
}

// Step 1. Store the level.
// Step 2. The 12 game logs whether two people share the device.
// Step 3. The computer plays player 2 unless they do.
template <class V>
void ComputerOpponent<V>::configure(std::int32_t level, bool face_to_face) {
    set_difficulty(level);
    if constexpr (V::writes_search_debug_lines) {
        std::string line(opponent_log::kFaceToFace);
        line += face_to_face ? opponent_log::kTrue : opponent_log::kFalse;
        write_log(line);
    }
    ai_player[1] = !face_to_face;
}

template <class V>
void ComputerOpponent<V>::set_difficulty(std::int32_t x) {
    if (x == kTopLevel) {
        difficulty = kTopDifficulty;
        this->extra_values = &this->flat_values();
    } else {
        difficulty = x;
    }
    std::string line(opponent_log::kDifficulty);
    line += std::to_string(difficulty);
    write_log(line);
}

// The whole class for both variants: with it its configuration, and the members defined in the
// header. search.cpp instantiates the search's members.
template class ComputerOpponent<Game12>;
template class ComputerOpponent<Game15>;

}  // namespace alq

// stones.hpp: the stones as scene objects. A rules stone (rules/board.hpp) rides on a scene
// object as a component of the design's classes player1Stone, player2Stone, player16_1Stone
// and player16_2Stone; the match finds a stone's object from the stone, and parks a captured
// stone's object in its tray.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/object.hpp"
#include "rules/board.hpp"

namespace alq {

// The component that carries a rules stone on its scene object.
template <class V>
class StoneBody : public engine::Behaviour, public StoneOf<V> {};

class player1Stone : public StoneBody<Game12> {};
class player2Stone : public StoneBody<Game12> {};
class player16_1Stone : public StoneBody<Game15> {};
class player16_2Stone : public StoneBody<Game15> {};

// The scene object that carries `stone`, or null for a stone that stands free.
template <class V>
engine::GameObject* object_of(const StoneOf<V>& stone) {
    const auto* body = dynamic_cast<const StoneBody<V>*>(&stone);
    return body != nullptr ? body->game_object() : nullptr;
}

// The tray slot, of `slot_count`, where a captured stone parks when it is the (counter + 1)-th
// of its colour to be captured: from the last slot down, but for white in a variant whose white
// stones fill their tray from the first slot up. Nothing once the tray is full.
template <class V>
std::optional<std::int32_t> parking_slot_of(bool captured_white, std::int32_t counter,
                                            std::int32_t slot_count) {
    const bool from_first = captured_white && V::white_parks_from_first_slot;
    const std::int32_t slot = from_first ? counter : slot_count - 1 - counter;
    if (slot < 0 || slot >= slot_count) {
        return std::nullopt;
    }
    return slot;
}

}  // namespace alq

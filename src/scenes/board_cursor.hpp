// board_cursor.hpp: the keyboard's way onto the board: a ring that the arrow keys move over the
// board points, and Enter or Space tap at, exactly as the pointer would tap there.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/object.hpp"
#include "match/geometry.hpp"

namespace alq {

// The cursor ring's object name.
inline constexpr std::string_view kBoardCursorName = "BoardCursor";

// Sits on the board and claims the navigation keys while the board shows (paused, or at a
// result, the board is hidden and the keys move the button focus instead). A later claim (the
// final position's) takes them for good: the cursor then does nothing.
//   - The first navigation key shows the ring at the centre point and does nothing else.
//   - An arrow key moves it one row or one column, whichever goes furthest in the key's
//     direction on the screen as the main camera shows the board; moving onto a row that
//     lacks the cell (the 15 game's corners) takes that row's nearest point, and moving along
//     a row stops at its last point.
//   - Enter or Space queues a tap at the screen point of the cursor's point for the next
//     frame (Engine::tap_next_frame), so every rule of a tap holds.
template <class V>
class BoardCursor : public engine::Behaviour {
public:
    // The ring (a look), hidden until the first key.
    engine::Ref<engine::GameObject> ring;

    void awake() override;
    void update() override;

    // The cell under the cursor.
    CellIndex cell() const { return cell_; }

private:
    // One arrow key's step, in the key's direction on the screen (y down).
    void step_toward(glm::vec2 screen_direction);
    void place_ring();

    CellIndex cell_{V::rows / 2, V::columns / 2};
};

// Adds the cursor to a board: the ring, named kBoardCursorName, as the board's last child, its
// look lying on the surface at `surface_height`, and the behaviour on the board itself.
template <class V>
BoardCursor<V>& add_board_cursor(engine::GameObject& board, float surface_height);

}  // namespace alq

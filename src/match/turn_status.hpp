// turn_status.hpp: whose turn the game view's status line shows, as a state and its wording.
// The match controller decides the state (MatchController::turn_status); the scene's status
// line only shows it, so a test without a window reads the same words a player sees.
#pragma once

#include <string_view>

#include "engine/translation.hpp"

namespace alq {

// What the status line says. A new state gets its own entry here and its words in
// turn_status_text.
enum class TurnState {
    None,              // no status line: the match is over, or a page hides the board
    YourMove,          // against the computer, the person's tap would be taken
    SideToMove,        // face to face, the side of TurnStatus::white is to move or moves next
    ComputerMoving,    // from the person's move until the computer's stone arrives, but ...
    ComputerThinking,  // ... while the Expert thinks about its move, over several frames
};

// The status line's state and the colour of the side it names, whose stone shows beside it.
struct TurnStatus {
    TurnState state = TurnState::None;
    bool white = true;

    bool operator==(const TurnStatus&) const = default;
};

// The words of the status line: "Your move", "White to move", "Black to move", "The computer
// is moving", "The computer is thinking"; empty when no status line shows.
constexpr std::string_view turn_status_text(TurnStatus status) {
    switch (status.state) {
        case TurnState::YourMove:
            // TRANSLATORS: the status line over the board, against the computer.
            return engine::shown_text("Your move");
        case TurnState::SideToMove:
            // TRANSLATORS: the status line over the board, face to face.
            return status.white ? engine::shown_text("White to move")
                                : engine::shown_text("Black to move");
        case TurnState::ComputerMoving:
            return engine::shown_text("The computer is moving");
        case TurnState::ComputerThinking:
            return engine::shown_text("The computer is thinking");
        case TurnState::None:
            break;
    }
    return "";
}

}  // namespace alq

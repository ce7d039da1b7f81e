// move_text.hpp: moves as the command line writes them, "FX,FZ-TX,TZ" with "x" after a capture.
#pragma once

#include <string>

namespace alq::app {

template <class M>
std::string move_text(const M& move, bool mark_capture) {
    std::string text = std::to_string(move.from_x) + "," + std::to_string(move.from_z) + "-" +
                       std::to_string(move.to_x) + "," + std::to_string(move.to_z);
    if (mark_capture && move.removed_stone != nullptr) {
        text += 'x';
    }
    return text;
}

}  // namespace alq::app

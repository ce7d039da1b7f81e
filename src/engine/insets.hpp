// insets.hpp: the safe insets of a screen, the strips along its edges that its shape or the
// system covers (a notch, rounded corners, a home indicator), in screen units.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// How far in from each edge the safe area of the screen begins.
struct Insets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;

    // The top-left corner of the safe area, and its size on a screen of `screen` units.
    glm::vec2 origin() const { return {left, top}; }
    glm::vec2 safe_size(glm::vec2 screen) const {
        return glm::max(screen - glm::vec2(left + right, top + bottom), glm::vec2(1.0f));
    }
    friend bool operator==(const Insets&, const Insets&) = default;
};

// Insets that a screen can keep: none negative or not a number, and together leaving at least a
// tenth of the screen along each axis (a page that sent nonsense still shows the game).
inline Insets sane_insets(Insets insets, glm::vec2 screen) {
    const auto clean = [](float value) {
        return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
    };
    Insets sane{clean(insets.top), clean(insets.right), clean(insets.bottom), clean(insets.left)};
    const auto fit = [](float& low, float& high, float length) {
        const float most = 0.9f * length;
        if (low + high > most) {
            const float shrink = most / (low + high);
            low *= shrink;
            high *= shrink;
        }
    };
    fit(sane.left, sane.right, screen.x);
    fit(sane.top, sane.bottom, screen.y);
    return sane;
}

}  // namespace engine

// rules_pages.hpp: the rules pages that the menu and every board scene show: the rules of both
// variants in plain words, the moves in the first part and how a match is won, lost or drawn in
// the second, which also holds the button that closes them.
#pragma once

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace alq {

// The two parts of the rules page, added to a canvas and hidden.
struct RulesPages {
    engine::GameObject& first_part;   // the moves
    engine::GameObject& second_part;  // winning and drawing, and the close button
    engine::Button& close;            // the scene wires it to its rules handler
};

RulesPages add_rules_pages(engine::GameObject& canvas);

}  // namespace alq

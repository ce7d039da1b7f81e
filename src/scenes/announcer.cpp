// announcer.cpp: a match put into words for a screen reader.
#include "scenes/announcer.hpp"

#include "engine/engine.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "rules/point_names.hpp"

namespace alq {

std::string fill_placeholders(std::string_view text,
                              std::initializer_list<std::string_view> words) {
    std::string filled;
    auto word = words.begin();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find("{}", at);
        if (mark == std::string_view::npos || word == words.end()) {
            filled += text.substr(at);
            break;
        }
        filled += text.substr(at, mark - at);
        filled += *word++;
        at = mark + 2;
    }
    return filled;
}

namespace {

// The text of a shown object's child `name`, when it is a text label.
std::string_view child_text(const engine::GameObject& object, std::string_view name) {
    for (int c = 0; c < object.child_count(); ++c) {
        const engine::GameObject* child = object.child(c);
        if (child->name() == name) {
            if (const auto* text = child->get_component<engine::Text>()) {
                return text->text;
            }
        }
    }
    return {};
}

}  // namespace

std::string move_announcement(bool white, std::string_view from, std::string_view to,
                              std::string_view over) {
    if (!over.empty()) {
        return fill_placeholders(white ? engine::tr("White jumps {} to {} and captures {}")
                                       : engine::tr("Black jumps {} to {} and captures {}"),
                                 {from, to, over});
    }
    return fill_placeholders(white ? engine::tr("White: {} to {}") : engine::tr("Black: {} to {}"),
                             {from, to});
}

std::string hint_announcement(std::string_view from, std::string_view to, std::string_view over) {
    if (!over.empty()) {
        return fill_placeholders(engine::tr("Hint: jump {} to {} and capture {}"),
                                 {from, to, over});
    }
    return fill_placeholders(engine::tr("Hint: {} to {}"), {from, to});
}

std::string point_announcement(std::string_view point, bool has_stone, bool white) {
    if (!has_stone) {
        return fill_placeholders(engine::tr("{}, empty"), {point});
    }
    return fill_placeholders(white ? engine::tr("{}, white stone") : engine::tr("{}, black stone"),
                             {point});
}

// Each step says what changed since the frame before, in the order a player would want to hear
// it: the move, the result, whose turn it is, the stone picked, a hint, the cursor's point.
void Announcer::update() {
    const std::optional<MatchNews> news = read ? read() : std::nullopt;
    if (!news || news->moves == nullptr || news->point_name == nullptr) {
        return;
    }
    engine::Engine& run = engine();
    const auto name = news->point_name;
    // The names of a move's ends and of the point it jumps over (empty for a step).
    const auto say_move = [&](const PlayedMove& move, auto&& words) {
        const std::string over =
            move.captures ? name((move.from_x + move.to_x) / 2, (move.from_z + move.to_z) / 2)
                          : std::string();
        run.announce(words(name(move.from_x, move.from_z), name(move.to_x, move.to_z), over));
    };
    // Step 1. The moves played since the last frame, with the side of each.
    for (; moves_said_ < news->moves->size(); ++moves_said_) {
        const bool white_moved = (moves_said_ % 2 == 0) != news->black_opened;
        say_move((*news->moves)[moves_said_],
                 [white_moved](std::string_view from, std::string_view to, std::string_view over) {
                     return move_announcement(white_moved, from, to, over);
                 });
    }
    // Step 2. The result and its reason, as the result page words them.
    if (news->ended && !result_said_) {
        result_said_ = true;
        for (const engine::GameObject* screen : news->result_screens) {
            run.announce(engine::translate_shown(child_text(*screen, "Title")));
            run.announce(engine::translate_shown(child_text(*screen, kResultWhyLine)));
        }
    }
    // Step 3. Whose turn it is, or the computer thinking: the status line's words as they
    // change. While a page hides the board the status is none, and the turn is said again on
    // the way back.
    if (news->status != status_said_) {
        status_said_ = news->status;
        run.announce(engine::tr(turn_status_text(news->status)));
    }
    // Step 4. The stone a person has picked.
    if (news->picked != nullptr && news->picked != picked_said_) {
        run.announce(fill_placeholders(engine::tr("{} picked"),
                                       {name(news->picked_at[0], news->picked_at[1])}));
    }
    picked_said_ = news->picked;
    // Step 5. A hint, once it is worked out.
    if (news->hint && !hint_said_) {
        say_move(*news->hint, hint_announcement);
    }
    hint_said_ = news->hint.has_value();
    // Step 6. The point under the keyboard's cursor, when it shows or moves, and what stands
    // there.
    if (news->cursor != cursor_said_ && news->cursor) {
        const CellIndex cell = *news->cursor;
        run.announce(
            point_announcement(name(cell[0], cell[1]), news->cursor_stone, news->cursor_white));
    }
    cursor_said_ = news->cursor;
}

template <class V>
Announcer& add_announcer(engine::GameObject& canvas, MatchController<V>& controller) {
    auto& announcer = canvas.add_component<Announcer>();
    engine::Ref<BoardCursor<V>> cursor;
    engine::Ref<engine::GameObject> ring;
    if (engine::GameObject* board = controller.game_object()) {
        if (auto* keys = board->get_component<BoardCursor<V>>()) {
            cursor = engine::Ref<BoardCursor<V>>(keys);
            ring = keys->ring;
        }
    }
    announcer.read = [match_ref = engine::Ref<MatchController<V>>(&controller), cursor,
                      ring]() -> std::optional<MatchNews> {
        const MatchController<V>* match = match_ref.get();
        if (match == nullptr) {
            return std::nullopt;
        }
        MatchNews news;
        news.moves = &match->moves_so_far;
        news.black_opened = match->black_opened;
        news.ended = match->result != MatchResult::None;
        if (news.ended) {
            news.result_screens = match->shown_result_screens();
        }
        news.status = match->turn_status();
        const StoneOf<V>* picked =
            match->is_settled() && match->person_to_move() ? match->selected_stone : nullptr;
        if (picked != nullptr) {
            news.picked = picked;
            news.picked_at = {picked->current_x, picked->current_z};
        }
        if (const auto& hint = match->hint_move) {
            news.hint = PlayedMove{hint->from_x, hint->from_z, hint->to_x, hint->to_z,
                                   hint->removed_stone != nullptr};
        }
        const engine::GameObject* shown_ring = ring.get();
        if (const BoardCursor<V>* keys = cursor.get();
            keys != nullptr && shown_ring != nullptr && shown_ring->active_in_hierarchy()) {
            const CellIndex cell = keys->cell();
            const StoneOf<V>* stone = match->stones_on_board[cell[0]][cell[1]];
            news.cursor = cell;
            news.cursor_stone = stone != nullptr;
            news.cursor_white = stone != nullptr && stone->is_white;
        }
        news.point_name = &point_name<V>;
        return news;
    };
    return announcer;
}

template Announcer& add_announcer(engine::GameObject&, MatchController<Game12>&);
template Announcer& add_announcer(engine::GameObject&, MatchController<Game15>&);

}  // namespace alq

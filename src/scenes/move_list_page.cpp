// move_list_page.cpp: the move list's page.
#include "scenes/move_list_page.hpp"

#include <algorithm>

#include "engine/translation.hpp"
#include "scenes/ui_parts.hpp"

namespace alq {

using engine::GameObject;

// Switches from the calling page to this one. `from` is kept in `from_` so that `back` can show it
// again, and each call starts at the last page of lines, wherever an earlier visit ended.
void MoveListPage::open_from(GameObject& from) {
    from_ = ObjectRef(&from);
    from.set_active(false);
    // Rounds up to whole pages of ten lines and counts at least one, so an empty list still gives
    // page one. With 23 lines, (23 + 9) / 10 = 3 pages and `first_line_` becomes 20; with 20 lines
    // it is 2 pages and 10.
    const int pages =
        std::max(1, (line_count() + move_list_page::kLinesShown - 1) / move_list_page::kLinesShown);
    first_line_ = (pages - 1) * move_list_page::kLinesShown;
    game_object()->set_active(true);
    // Fills the text and sets the buttons at once, so the page does not keep what its last visit
    // left there.
    update();
}

// Hides this page even if the page it came from is gone; in that case nothing is shown in its
// place.
void MoveListPage::back() {
    game_object()->set_active(false);
    if (GameObject* from = from_.get()) {
        from->set_active(true);
    }
}

// `first_line_` stays a multiple of ten, since it is set to a page start and moves by whole pages;
// the clamp keeps it at 0 on the first page.
void MoveListPage::show_earlier() {
    first_line_ = std::max(0, first_line_ - move_list_page::kLinesShown);
    update();
}

void MoveListPage::show_later() {
    // Moves on just when a line exists beyond this page, so no empty page can follow. With 20
    // lines, 10 is the last start, because 10 + 10 is not below 20.
    if (first_line_ + move_list_page::kLinesShown < line_count()) {
        first_line_ += move_list_page::kLinesShown;
    }
    update();
}

// Asks `read_list` anew on each call and keeps no copy, so the result follows the match. An unset
// `read_list` counts as an empty list, since calling an empty `std::function` would throw.
std::vector<std::string> MoveListPage::lines() const {
    return read_list ? read_list() : std::vector<std::string>{};
}

int MoveListPage::line_count() const {
    return static_cast<int>(lines().size());
}

std::string MoveListPage::shown_text() const {
    const std::vector<std::string> lines = this->lines();
    if (lines.empty()) {
        return engine::tr(move_list_page::kNoMoves);
    }
    std::string text;
    // The last page may be part full: with 23 lines and a start at 20, the end is 23 and not 30.
    const auto end = std::min<std::size_t>(
        lines.size(), static_cast<std::size_t>(first_line_ + move_list_page::kLinesShown));
    for (auto line = static_cast<std::size_t>(first_line_); line < end; ++line) {
        if (!text.empty()) {
            text += '\n';
        }
        text += lines[line];
    }
    return text;
}

void MoveListPage::update() {
    if (engine::Text* text = list.get()) {
        text->text = shown_text();
        // A text block stands in the middle of its rect: the rect holds just the lines shown, so
        // that the list starts under the title.
        const auto lines =
            static_cast<float>(std::count(text->text.begin(), text->text.end(), '\n') + 1);
        // Ten lines give 10 * 48 + 24 = 504 units, and a single line, or the words for no moves,
        // gives 72. This replaces the heights set when the page was built; the top edge stays
        // where it was.
        const float height =
            lines * move_list_page::kLineHeight + 0.5f * move_list_page::kLineHeight;
        text->rect.size.y = height;
        if (text->short_rect) {
            text->short_rect->size.y = height;
        }
    }
    if (engine::Button* button = earlier.get()) {
        button->interactable = first_line_ > 0;
    }
    if (engine::Button* button = later.get()) {
        // The same test as in `show_later`, so the button can be pressed just when it would turn
        // the page.
        button->interactable = first_line_ + move_list_page::kLinesShown < line_count();
    }
}

// The list fills the page's middle, left-aligned so that the numbers stand in a column; the
// page buttons stand in a row under it, Back below them. In a short window the list takes the
// left column and the buttons the right.
namespace {

// The page and its behaviour, without its list.
MoveListPage& build_move_list_page(GameObject& canvas) {
    using namespace move_list_page;
    GameObject& page = ui::add_page(canvas, std::string(kPage), engine::shown_text("Moves"));
    engine::Text& list =
        ui::add_text(page, std::string(kList), {{260.0f, 290.0f}, {680.0f, 520.0f}}, "", kFontSize);
    list.alignment = engine::TextAlignment::Left;
    list.short_rect = engine::Rect{{80.0f, 215.0f}, {500.0f, 480.0f}};
    engine::Button& earlier = ui::add_button(
        page, std::string(kEarlier), {{300.0f, 830.0f}, {290.0f, 96.0f}}, std::string(kEarlier));
    earlier.short_rect = ui::short_cell(1, 0);
    engine::Button& later = ui::add_button(
        page, std::string(kLater), {{610.0f, 830.0f}, {290.0f, 96.0f}}, std::string(kLater));
    later.short_rect = ui::short_cell(1, 1);
    engine::Button& back = ui::add_button(page, std::string(kBack),
                                          {{300.0f, 940.0f}, {600.0f, 96.0f}}, std::string(kBack));
    back.short_rect = ui::short_cell(1, 2);
    back.cancel = true;
    MoveListPage& behaviour = page.add_component<MoveListPage>();
    behaviour.list = engine::Ref<engine::Text>(&list);
    behaviour.earlier = engine::Ref<engine::Button>(&earlier);
    behaviour.later = engine::Ref<engine::Button>(&later);
    earlier.add_call(behaviour, &MoveListPage::show_earlier);
    later.add_call(behaviour, &MoveListPage::show_later);
    back.add_call(behaviour, &MoveListPage::back);
    return behaviour;
}

}  // namespace

void open_move_list_from(engine::Button& button, MoveListPage& page, GameObject& from) {
    // The handler outlives this call, so it holds `Ref`s and looks both objects up at each click.
    // If either is gone the click does nothing.
    button.add_handler(
        [page_ref = engine::Ref<MoveListPage>(&page), from_ref = engine::Ref<GameObject>(&from)] {
            MoveListPage* live = page_ref.get();
            GameObject* origin = from_ref.get();
            if (live != nullptr && origin != nullptr) {
                live->open_from(*origin);
            }
        });
}

template <class V>
MoveListPage& add_move_list_page(GameObject& canvas, MatchController<V>& controller) {
    MoveListPage& behaviour = build_move_list_page(canvas);
    // The lambda hides the variant's type behind a plain function, which lets one untemplated
    // `MoveListPage` serve both games.
    behaviour.read_list = [match = engine::Ref<MatchController<V>>(&controller)] {
        const MatchController<V>* live = match.get();
        return live != nullptr ? live->move_list() : std::vector<std::string>{};
    };
    return behaviour;
}

// The template's body stands in this source file, so other files can link just the variants
// instantiated here.
template MoveListPage& add_move_list_page(GameObject&, MatchController<Game12>&);
template MoveListPage& add_move_list_page(GameObject&, MatchController<Game15>&);

}  // namespace alq

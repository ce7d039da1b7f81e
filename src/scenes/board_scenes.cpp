// board_scenes.cpp: the board scenes of both variants, built from named parts.
#include "scenes/board_scenes.hpp"

#include <string>

#include "match/match_controller.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/look.hpp"
#include "platform/physics.hpp"
#include "platform/widgets.hpp"
#include "rules/geometry.hpp"
#include "scenes/board_cursor.hpp"
#include "scenes/board_marks.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/final_position.hpp"
#include "scenes/hints_toggle.hpp"
#include "scenes/rules_pages.hpp"
#include "scenes/status_line.hpp"
#include "scenes/ui_parts.hpp"
#include "shell/PauseMenu.hpp"

namespace alq {

namespace {

using engine::Colour;
using engine::Finish;
using engine::GameObject;
using engine::Look;
using engine::Shape;
using ui::add_button;
using ui::add_page;
using ui::add_panel;
using ui::add_text;
using ui::kBackdropColour;
using ui::kCanvasSize;
using ui::kPanelColour;

// --- Measures and colours of the scene ---------------------------------------------------

constexpr float kBoardTop = 0.4f;          // the playing surface's height
constexpr float kStoneDiameter = 0.7f;
constexpr float kStoneHeight = 0.4f;       // a stone's centre rests at the points' height 0.6
constexpr float kTraySpacing = 0.8f;       // between stones standing in a tray
constexpr float kPointCollider = 0.3f;
constexpr float kStoneCollider = 0.35f;

constexpr Colour kTableColour{0.16f, 0.22f, 0.18f, 1.0f};
constexpr Colour kFrameColour{0.42f, 0.26f, 0.14f, 1.0f};
constexpr Colour kSurfaceColour{0.80f, 0.62f, 0.40f, 1.0f};
constexpr Colour kTrayColour{0.50f, 0.33f, 0.18f, 1.0f};
constexpr Colour kLineColour{0.22f, 0.13f, 0.07f, 1.0f};
constexpr Colour kPointColour{0.30f, 0.18f, 0.09f, 1.0f};
constexpr Colour kWhiteStone{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Colour kBlackStone{0.10f, 0.10f, 0.12f, 1.0f};
constexpr Colour kMarkerColour{0.98f, 0.78f, 0.15f, 1.0f};


// The variant's stone classes and scene texts.
template <class V>
struct SceneTraits;
template <>
struct SceneTraits<Game12> {
    using Controller = BoardManager;
    using WhiteStone = player1Stone;
    using BlackStone = player2Stone;
    static constexpr const char* title = "Alquerque 12";
};
template <>
struct SceneTraits<Game15> {
    using Controller = BoardManager16;
    using WhiteStone = player16_1Stone;
    using BlackStone = player16_2Stone;
    static constexpr const char* title = "Alquerque 15";
};

// The game view's way to the Expert's hint: the Hint button shows while the match goes on and
// the board shows, and the H key asks for a hint as the button does.
template <class V>
class HintControl : public engine::Behaviour {
public:
    engine::Ref<MatchController<V>> controller;
    engine::Ref<GameObject> button;

    void update() override {
        MatchController<V>* match = controller.get();
        GameObject* shown = button.get();
        if (match == nullptr || shown == nullptr) {
            return;
        }
        const GameObject* board = match->the_board.get();
        const bool playing = match->result == MatchResult::None && board != nullptr &&
                             board->active_in_hierarchy();
        if (shown->active_self() != playing) {
            shown->set_active(playing);
        }
        for (const engine::Key key : engine().keys_this_frame()) {
            if (key == engine::Key::H && playing) {
                match->request_hint();
            }
        }
    }
};

// Shows a ring under the stone that the side to move has picked, while it is picked.
template <class V>
class PickMarker : public engine::Behaviour {
public:
    engine::Ref<MatchController<V>> controller;
    engine::Ref<GameObject> ring;

    void update() override {
        MatchController<V>* match = controller.get();
        GameObject* marker = ring.get();
        if (match == nullptr || marker == nullptr) {
            return;
        }
        const StoneOf<V>* stone = match->selected_stone;
        const GameObject* object = stone != nullptr ? stone->game_object() : nullptr;
        const bool shown = object != nullptr && !stone->animating;
        marker->set_active(shown);
        if (shown) {
            marker->set_position(object->position());
        }
    }
};

// --- Small builders ------------------------------------------------------------------------

GameObject& add_child_at(GameObject& parent, std::string name, glm::vec3 world) {
    GameObject& child = parent.add_child(std::move(name));
    child.set_position(world);
    return child;
}

// A result screen: its title, the line that says why, the match's numbers, and the ways on:
// play again, see the final position, the main menu.
GameObject& add_result_screen(GameObject& results, std::string_view name, std::string title) {
    GameObject& screen = results.add_child(std::string(name));
    add_panel(screen, {{200.0f, 250.0f}, {800.0f, 700.0f}}, kPanelColour, true);
    add_text(screen, "Title", {{200.0f, 300.0f}, {800.0f, 100.0f}}, std::move(title), 80.0f);
    add_text(screen, std::string(kResultWhyLine), {{200.0f, 415.0f}, {800.0f, 60.0f}}, "",
             44.0f);
    add_text(screen, std::string(kResultStatsLine), {{200.0f, 480.0f}, {800.0f, 50.0f}},
             "", 34.0f);
    add_button(screen, "Restart", ui::button_row(0, 550.0f), "Play again");
    add_button(screen, std::string(final_position::kSeeBoard), ui::button_row(1, 550.0f),
               std::string(final_position::kSeeBoardLabel));
    add_button(screen, "Menu", ui::button_row(2, 550.0f), "Main menu");
    screen.set_active(false);
    return screen;
}

// --- The scene -------------------------------------------------------------------------------

// Step 1. The table and the main camera, which frames the board and both trays.
// Step 2. The board: its points in row-major order (child 0), its lines, its surface, the trays,
//         the picked stone's marker, the marks of moves and the keyboard's cursor; the
//         controller sits on it.
// Step 3. Both stone groups, standing in their trays: those places become the parking slots.
// Step 4. The canvas: counters and decorations, the pause menu's pages, the result screens.
// Step 5. The controller's references.
// Step 6. The pause menu and its controls.
template <class V>
void build_board_scene(engine::Engine& engine, bool face_to_face_scene) {
    using Traits = SceneTraits<V>;
    using Names = MatchSceneNames<V>;
    const glm::vec3 first = world_of_cell<V>(0, 0);
    const glm::vec3 last = world_of_cell<V>(V::rows - 1, V::columns - 1);
    const glm::vec3 centre = (first + last) * 0.5f;
    const float board_width = last.x - first.x + 1.0f;
    const float board_depth = first.z - last.z + 1.0f;
    // Player 2's tray stands beyond row 0, player 1's before the last row, nearest the viewer.
    const int tray_columns = V::stones_per_side == 12 ? 6 : 5;
    const int tray_rows = (V::stones_per_side + tray_columns - 1) / tray_columns;
    const float tray_depth = static_cast<float>(tray_rows) * kTraySpacing;
    const float tray_gap = 0.5f * board_depth + 0.4f + 0.5f * tray_depth;
    const glm::vec3 black_tray{centre.x, kBoardTop - 0.1f, centre.z + tray_gap};
    const glm::vec3 white_tray{centre.x, kBoardTop - 0.1f, centre.z - tray_gap};

    // Step 1.
    GameObject& table = engine.create_object("Table");
    table.set_position({centre.x, -0.1f, centre.z});
    table.add_component<Look>(Shape::Box, glm::vec3(200.0f, 0.2f, 200.0f), kTableColour);

    GameObject& camera_object = engine.create_object("Main Camera");
    auto& camera = camera_object.add_component<engine::Camera>();
    camera.fov_degrees = 40.0f;
    auto& rig = camera_object.add_component<CameraRig>();
    const float half_width = 0.5f * board_width + 0.3f;
    rig.box_min = {centre.x - half_width, 0.0f, white_tray.z - 0.5f * tray_depth};
    rig.box_max = {centre.x + half_width, 0.8f, black_tray.z + 0.5f * tray_depth};
    rig.view_direction = {0.0f, -1.6f, 1.0f};

    // Step 2.
    GameObject& board = engine.create_object(std::string(Names::board));
    // The frame's top lies just under the playing surface, so the two never share a plane.
    board.set_position({centre.x, kBoardTop - 0.02f - 0.15f, centre.z});
    board.add_component<Look>(Shape::Box, glm::vec3(board_width + 0.5f, 0.3f, board_depth + 0.5f),
                              kFrameColour, Finish::Wood);
    GameObject& points = board.add_child("Points");
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (!V::is_point(x, z)) {
                continue;
            }
            GameObject& point = add_child_at(points, "Point" + std::to_string(points.child_count()),
                                             world_of_cell<V>(x, z));
            point.add_component<engine::SphereCollider>(kPointCollider);
            Look& mark = point.add_component<Look>(Shape::Cylinder, glm::vec3(0.16f, 0.01f, 0.16f),
                                                   kPointColour);
            mark.offset = {0.0f, kBoardTop + 0.006f - kStoneRestHeight, 0.0f};
        }
    }
    GameObject& lines = add_child_at(board, "Lines", {0.0f, kBoardTop + 0.004f, 0.0f});
    Look& line_look = lines.add_component<Look>(Shape::Lines, glm::vec3(0.04f), kLineColour);
    for (const Line& line : V::lines) {
        glm::vec3 from = world_of_cell<V>(line.x, line.z);
        glm::vec3 to = world_of_cell<V>(line.x + (line.length - 1) * line.dx,
                                        line.z + (line.length - 1) * line.dz);
        from.y = to.y = 0.0f;
        line_look.segments.push_back({from, to});
    }
    GameObject& surface = add_child_at(board, "Surface", {centre.x, kBoardTop - 0.01f, centre.z});
    surface.add_component<Look>(Shape::Box, glm::vec3(board_width, 0.02f, board_depth),
                                kSurfaceColour, Finish::Wood);
    surface.add_component<engine::BoxCollider>(glm::vec3(0.5f * board_width, 0.01f,
                                                         0.5f * board_depth));
    for (const auto& [name, at] : {std::pair{"Player2Tray", black_tray},
                                   std::pair{"Player1Tray", white_tray}}) {
        GameObject& tray = add_child_at(board, name, at);
        tray.add_component<Look>(Shape::Box,
                                 glm::vec3(static_cast<float>(tray_columns) * kTraySpacing + 0.3f,
                                           0.1f, tray_depth + 0.3f),
                                 kTrayColour, Finish::Wood);
    }
    GameObject& marker = board.add_child(std::string(board_scene::kPickMarker));
    GameObject& ring = marker.add_child("Ring");
    Look& ring_look = ring.add_component<Look>(Shape::Ring, glm::vec3(0.95f, 0.03f, 0.75f),
                                               kMarkerColour, Finish::Glossy);
    ring_look.offset = {0.0f, kBoardTop + 0.02f - kStoneRestHeight, 0.0f};
    ring.set_active(false);
    auto& controller = board.add_component<typename Traits::Controller>();
    auto& pick_marker = marker.add_component<PickMarker<V>>();
    pick_marker.controller = engine::Ref<MatchController<V>>(&controller);
    pick_marker.ring = engine::Ref<GameObject>(&ring);
    add_board_cursor<V>(board, kBoardTop);
    add_board_marks<V>(board, controller, kBoardTop);

    // Step 3. Stones stand in tray rows, their centres at the points' height.
    auto add_stones = [&](std::string_view group_name, std::string prefix, glm::vec3 tray,
                          bool white) -> GameObject& {
        GameObject& group = engine.create_object(std::string(group_name));
        for (int k = 0; k < V::stones_per_side; ++k) {
            const int row = k / tray_columns;
            const int column = k % tray_columns;
            const glm::vec3 at{
                tray.x + (static_cast<float>(column) - 0.5f * (tray_columns - 1)) * kTraySpacing,
                kStoneRestHeight,
                tray.z + (static_cast<float>(row) - 0.5f * (tray_rows - 1)) * kTraySpacing};
            GameObject& stone_object = add_child_at(group, prefix + std::to_string(k), at);
            StoneOf<V>& stone =
                white ? static_cast<StoneOf<V>&>(
                            stone_object.add_component<typename Traits::WhiteStone>())
                      : static_cast<StoneOf<V>&>(
                            stone_object.add_component<typename Traits::BlackStone>());
            stone.is_white = white;
            stone_object.add_component<engine::SphereCollider>(kStoneCollider);
            stone_object.add_component<Look>(Shape::Bead,
                                             glm::vec3(kStoneDiameter, kStoneHeight, kStoneDiameter),
                                             white ? kWhiteStone : kBlackStone, Finish::Glossy);
        }
        return group;
    };
    GameObject& black_group = add_stones(Names::player_2_stones, "BlackStone", black_tray, false);
    GameObject& white_group = add_stones(Names::player_1_stones, "WhiteStone", white_tray, true);

    // Step 4. The canvas's child 3 is the settings page, whose child 2 is the volume slider; the
    // view toggle below it switches the camera.
    GameObject& canvas_object = engine.create_object(std::string(board_scene::kCanvas));
    ui::add_canvas(canvas_object);
    // The game view's bars sit at the window's edges: the title bar and the pause button at the
    // top, the counts bar across the bottom. The camera frames the board between them.
    const engine::Anchors top{engine::Anchor::Centre, engine::Anchor::Start};
    const engine::Anchors bottom_left{engine::Anchor::Start, engine::Anchor::End};
    const engine::Anchors bottom_right{engine::Anchor::End, engine::Anchor::End};
    GameObject& hud = canvas_object.add_child("GameView");
    GameObject& title_tiles = hud.add_child("TitleTiles");
    add_panel(title_tiles, {{340.0f, 0.0f}, {520.0f, 96.0f}}, kPanelColour, false).anchors = top;
    GameObject& title_block = hud.add_child("TitleBlock");
    engine::Text& title = title_block.add_component<engine::Text>();
    title.rect = {{340.0f, 5.0f}, {520.0f, 60.0f}};
    title.anchors = top;
    title.text = Traits::title;
    GameObject& title_block2 = hud.add_child("TitleBlock2");
    auto& subtitle = title_block2.add_component<engine::Text>();
    subtitle.rect = {{340.0f, 58.0f}, {520.0f, 36.0f}};
    subtitle.anchors = top;
    subtitle.font_size = ui::kMinFontSize;
    subtitle.text = face_to_face_scene ? "White against Black" : "You play White";
    GameObject& title_tiles2 = hud.add_child("TitleTiles2");
    add_panel(title_tiles2, {{0.0f, 1104.0f}, {1200.0f, 96.0f}}, kPanelColour, false).anchors = {
        engine::Anchor::Stretch, engine::Anchor::End};
    engine::Text& white_count = add_text(hud, "Player1Remain", {{40.0f, 1116.0f}, {300.0f, 70.0f}},
                                         "", 52.0f);
    white_count.alignment = engine::TextAlignment::Left;
    white_count.anchors = bottom_left;
    engine::Text& white_caption = add_text(*white_count.game_object(), "Caption",
                                           {{140.0f, 1126.0f}, {400.0f, 50.0f}}, "white stones",
                                           34.0f);
    white_caption.alignment = engine::TextAlignment::Left;
    white_caption.anchors = bottom_left;
    engine::Text& black_count = add_text(hud, "Player2Remain", {{860.0f, 1116.0f}, {300.0f, 70.0f}},
                                         "", 52.0f);
    black_count.alignment = engine::TextAlignment::Right;
    black_count.anchors = bottom_right;
    engine::Text& black_caption = add_text(*black_count.game_object(), "Caption",
                                           {{660.0f, 1126.0f}, {400.0f, 50.0f}}, "black stones",
                                           34.0f);
    black_caption.alignment = engine::TextAlignment::Right;
    black_caption.anchors = bottom_right;
    engine::Button& pause_button =
        add_button(hud, "PauseButton", {{1084.0f, 4.0f}, {100.0f, 88.0f}}, "II");
    pause_button.anchors = {engine::Anchor::End, engine::Anchor::Start};
    engine::Button& hint_button = add_button(hud, std::string(board_scene::kHintButton),
                                             {{974.0f, 4.0f}, {100.0f, 88.0f}}, "Hint");
    hint_button.anchors = {engine::Anchor::End, engine::Anchor::Start};
    hint_button.add_call(static_cast<MatchController<V>&>(controller),
                         &MatchController<V>::request_hint);
    HintControl<V>& hint_control = hud.add_component<HintControl<V>>();
    hint_control.controller = engine::Ref<MatchController<V>>(&controller);
    hint_control.button = engine::Ref<GameObject>(hint_button.game_object());
    rig.bars = {engine::Ref<engine::Widget>(title_tiles.get_component<engine::Panel>()),
                engine::Ref<engine::Widget>(&pause_button),
                engine::Ref<engine::Widget>(title_tiles2.get_component<engine::Panel>())};

    GameObject& resume_tiles = canvas_object.add_child("ResumeTiles");
    ui::add_backdrop(resume_tiles, kBackdropColour, true);
    resume_tiles.set_active(false);
    GameObject& pause_page = add_page(canvas_object, "PausePage", "Paused");
    GameObject& settings_page = add_page(canvas_object, "SettingsPage", "Settings");
    add_text(settings_page, "VolumeLabel", {{250.0f, 380.0f}, {700.0f, 60.0f}}, "Volume", 48.0f);
    engine::Slider& volume_slider =
        ui::add_slider(settings_page, "VolumeSlider", {{250.0f, 460.0f}, {700.0f, 72.0f}}, 0.0f,
                       1.0f, false, 1.0f);
    engine::Button& view_toggle = add_button(settings_page, "ViewToggle", ui::button_row(2), "");
    view_toggle.add_call(rig, &CameraRig::toggle_view);
    rig.view_button = engine::Ref<engine::Button>(&view_toggle);
    engine::Button& settings_close =
        add_button(settings_page, "Close", ui::button_row(4), "Back to the game");
    add_hints_toggle(settings_page, ui::button_row(3));
    RulesPages rules = add_rules_pages(canvas_object);

    GameObject& results = canvas_object.add_child("Results");
    GameObject& outside_tiles = results.add_child("OutsideTiles");
    ui::add_backdrop(outside_tiles, kBackdropColour, true);
    outside_tiles.set_active(false);
    GameObject& declaration = results.add_child("Declaration");
    add_text(declaration, "Banner", {{200.0f, 140.0f}, {800.0f, 100.0f}}, "Game over", 72.0f);
    declaration.set_active(false);
    GameObject& win_menu = add_result_screen(results, board_scene::kWinMenu, "You win!");
    GameObject& loss_menu =
        add_result_screen(results, board_scene::kLossMenu, "The computer wins");
    GameObject& draw_menu = add_result_screen(results, board_scene::kDrawMenu, "A draw");
    GameObject& player_1_win = add_result_screen(results, board_scene::kPlayer1Win, "White wins!");
    GameObject& player_2_win = add_result_screen(results, board_scene::kPlayer2Win, "Black wins!");
    FinalPositionView<V>& final_view =
        add_final_position_view<V>(results, controller, *pause_button.game_object());
    // The status line stands under the top bar, after the game view's other parts.
    add_status_line<V>(hud, controller, kWhiteStone, kBlackStone);

    // Step 5.
    using Ref = engine::Ref<GameObject>;
    controller.win_menu = Ref(&win_menu);
    controller.loss_menu = Ref(&loss_menu);
    controller.draw_menu = Ref(&draw_menu);
    controller.player_1_win = Ref(&player_1_win);
    controller.player_2_win = Ref(&player_2_win);
    controller.player_1_stones = Ref(&white_group);
    controller.player_2_stones = Ref(&black_group);
    controller.the_board = Ref(&board);
    controller.declaration = Ref(&declaration);
    controller.outside_tiles = Ref(&outside_tiles);
    controller.player_1_remain = Ref(white_count.game_object());
    controller.player_2_remain = Ref(black_count.game_object());
    controller.title_block = Ref(&title_block);
    controller.title_block2 = Ref(&title_block2);
    controller.title_tiles = Ref(&title_tiles);
    controller.title_tiles2 = Ref(&title_tiles2);

    // Step 6. The pause menu of the scene's mode, and the controls that call it.
    GameObject& pause_object = engine.create_object("PauseMenu");
    PauseMenuBase& pause = face_to_face_scene
                               ? static_cast<PauseMenuBase&>(
                                     pause_object.add_component<PauseFaceToFace>())
                               : static_cast<PauseMenuBase&>(pause_object.add_component<PauseMenu>());
    pause.pause_menu_ui = Ref(&pause_page);
    pause.resume_tiles = Ref(&resume_tiles);
    pause.win_menu = controller.win_menu;
    pause.loss_menu = controller.loss_menu;
    pause.draw_menu = controller.draw_menu;
    pause.player_1_stones = controller.player_1_stones;
    pause.player_2_stones = controller.player_2_stones;
    pause.the_board = controller.the_board;
    pause.player_1_remain = controller.player_1_remain;
    pause.player_2_remain = controller.player_2_remain;
    pause.title_block2 = controller.title_block2;
    pause.title_tiles = controller.title_tiles;
    pause.title_block = controller.title_block;
    pause.declaration = controller.declaration;
    pause.outside_tiles = controller.outside_tiles;
    pause.rules_ui = Ref(&rules.first_part);
    pause.rules_layout = Ref(&rules.second_part);
    pause.setting_ui = Ref(&settings_page);
    pause.volume_slider = engine::Ref<engine::Slider>(&volume_slider);
    if (auto* face_to_face = dynamic_cast<PauseFaceToFace*>(&pause)) {
        face_to_face->title_tiles2 = controller.title_tiles2;
        face_to_face->player_1_win = controller.player_1_win;
        face_to_face->player_2_win = controller.player_2_win;
    }
    volume_slider.add_call(pause, &PauseMenuBase::set_volume);
    // Escape pauses the game, and goes back from each page.
    pause_button.add_call(pause, &PauseMenuBase::pause);
    settings_close.add_call(pause, &PauseMenuBase::settings);
    rules.close.add_call(pause, &PauseMenuBase::rules);
    for (engine::Button* back : {&pause_button, &settings_close, &rules.close}) {
        back->cancel = true;
    }
    struct PauseControl {
        const char* name;
        const char* label;
        void (PauseMenuBase::*handler)();
    };
    const PauseControl controls[] = {
        {"Resume", "Resume", &PauseMenuBase::resume},
        {"Rules", "How to play", &PauseMenuBase::rules},
        {"Settings", "Settings", &PauseMenuBase::settings},
        {"Restart", "Restart", &PauseMenuBase::restart},
        {"Menu", "Main menu", &PauseMenuBase::menu},
        {"Quit", "Quit", &PauseMenuBase::quit},
    };
    for (int c = 0; c < 6; ++c) {
        engine::Button& button =
            add_button(pause_page, controls[c].name, ui::button_row(c, 300.0f), controls[c].label);
        button.add_call(pause, controls[c].handler);
        button.cancel = controls[c].handler == &PauseMenuBase::resume;
    }
    // A result page's ways on: Restart and Menu are the pause menu's, Menu its way back; See
    // the board is the final position's.
    for (GameObject* screen : {&win_menu, &loss_menu, &draw_menu, &player_1_win, &player_2_win}) {
        for (int c = 0; c < screen->child_count(); ++c) {
            auto* button = screen->child(c)->get_component<engine::Button>();
            const std::string& name = screen->child(c)->name();
            if (button == nullptr) {
                continue;
            }
            if (name == final_position::kSeeBoard) {
                button->add_call(final_view, &FinalPositionView<V>::see_board);
            } else {
                const bool restart = name == "Restart";
                button->add_call(pause, restart ? &PauseMenuBase::restart : &PauseMenuBase::menu);
                button->cancel = !restart;
            }
        }
    }
}

}  // namespace

void build_board_scene_12(engine::Engine& engine, bool face_to_face_scene) {
    build_board_scene<Game12>(engine, face_to_face_scene);
}

void build_board_scene_15(engine::Engine& engine, bool face_to_face_scene) {
    build_board_scene<Game15>(engine, face_to_face_scene);
}

void register_board_scenes(engine::Engine& engine) {
    engine.register_scene("_SCENE_", [](engine::Engine& e) { build_board_scene_12(e, false); });
    engine.register_scene("_SCENE_Face_To_Face",
                          [](engine::Engine& e) { build_board_scene_12(e, true); });
    engine.register_scene("Bead_15", [](engine::Engine& e) { build_board_scene_15(e, false); });
    engine.register_scene("Bead_15_Face_To_Face",
                          [](engine::Engine& e) { build_board_scene_15(e, true); });
}

}  // namespace alq

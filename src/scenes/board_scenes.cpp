// board_scenes.cpp: the board scenes of both variants, built from named parts.
#include "scenes/board_scenes.hpp"

#include <optional>
#include <string>

#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/look.hpp"
#include "engine/physics.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "match/geometry.hpp"
#include "scenes/board_cursor.hpp"
#include "scenes/board_marks.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/final_position.hpp"
#include "scenes/announcer.hpp"
#include "scenes/board_coordinates.hpp"
#include "scenes/hints_toggle.hpp"
#include "scenes/move_list_page.hpp"
#include "scenes/rules_pages.hpp"
#include "scenes/status_line.hpp"
#include "scenes/ui_parts.hpp"
#include "shell/PauseMenu.hpp"
#include "shell/game_view.hpp"
#include "shell/scene_table.hpp"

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

constexpr float kBoardTop = 0.4f;  // the playing surface's height
constexpr float kStoneDiameter = 0.7f;
constexpr float kStoneHeight = 0.4f;  // a stone's centre rests at the points' height 0.6
constexpr float kTraySpacing = 0.8f;  // between stones standing in a tray
// Smaller than the stone's 0.35, which is half the stone's diameter. With a stone centred on a
// point, its sphere encloses the point's, so a ray from outside meets the stone before the point.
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
// The primary template has no body, so a further variant does not compile until it gets its own
// specialisation. The stone classes must derive from StoneOf<V> and the controller from
// MatchController<V>, because the builder binds them to those bases.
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

// The game view's buttons beside the title bar. The Hint button shows while the match goes on
// and the board shows (pressable on a person's turn), and the H key asks for a hint as the
// button does. The pause button goes once the match is over: the result screen has its own
// ways on.
template <class V>
class HintControl : public engine::Behaviour {
public:
    engine::Ref<MatchController<V>> controller;
    engine::Ref<GameObject> button;
    engine::Ref<GameObject> pause_button;

    void update() override {
        MatchController<V>* match = controller.get();
        GameObject* shown = button.get();
        if (match == nullptr || shown == nullptr) {
            return;
        }
        GameObject* pause = pause_button.get();
        if (pause != nullptr && match->result != MatchResult::None && pause->active_self()) {
            pause->set_active(false);
        }
        const GameObject* board = match->the_board.get();
        const bool playing =
            match->result == MatchResult::None && board != nullptr && board->active_in_hierarchy();
        if (shown->active_self() != playing) {
            shown->set_active(playing);
        }
        // The computer's turn has no hint to give.
        if (auto* hint_button = shown->get_component<engine::Button>()) {
            hint_button->interactable = match->person_to_move();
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
    // build_board_scene fills both references after adding the component; until then update()
    // finds a null and returns.
    engine::Ref<MatchController<V>> controller;
    engine::Ref<GameObject> ring;

    void update() override {
        MatchController<V>* match = controller.get();
        GameObject* marker = ring.get();
        if (match == nullptr || marker == nullptr) {
            return;
        }
        const StoneOf<V>* stone = match->selected_stone;
        const GameObject* object = stone != nullptr ? object_of(*stone) : nullptr;
        const bool shown = object != nullptr && !stone->animating;
        marker->set_active(shown);
        if (shown) {
            marker->set_position(object->position());
        }
    }
};

// --- Small builders ------------------------------------------------------------------------

GameObject& add_child_at(GameObject& parent, std::string name, glm::vec3 world) {
    // The position is a world position and is set after parenting, so callers pass board
    // coordinates without subtracting the parent's place.
    GameObject& child = parent.add_child(std::move(name));
    child.set_position(world);
    return child;
}

// A result screen: its title, the line that says why, the match's numbers, and the ways on:
// play again, see the final position, the main menu. In a short window the first two ways stand
// side by side.
GameObject& add_result_screen(GameObject& results, std::string_view name, std::string title) {
    GameObject& screen = results.add_child(std::string(name));
    add_panel(screen, {{200.0f, 250.0f}, {800.0f, 800.0f}}, kPanelColour, true).short_rect =
        ui::kShortPagePanel;
    add_text(screen, "Title", {{200.0f, 300.0f}, {800.0f, 100.0f}}, std::move(title), 80.0f)
        .short_rect = engine::Rect{{20.0f, 130.0f}, {1160.0f, 90.0f}};
    add_text(screen, std::string(kResultWhyLine), {{200.0f, 415.0f}, {800.0f, 60.0f}}, "", 44.0f)
        .short_rect = engine::Rect{{20.0f, 230.0f}, {1160.0f, 60.0f}};
    add_text(screen, std::string(kResultStatsLine), {{200.0f, 480.0f}, {800.0f, 50.0f}}, "", 34.0f)
        .short_rect = engine::Rect{{20.0f, 295.0f}, {1160.0f, 50.0f}};
    add_button(screen, "Restart", ui::button_row(0, 550.0f), engine::shown_text("Play again"))
        .short_rect = ui::short_cell(0, 0, 380.0f);
    add_button(screen, std::string(final_position::kSeeBoard), ui::button_row(1, 550.0f),
               std::string(final_position::kSeeBoardLabel))
        .short_rect = ui::short_cell(1, 0, 380.0f);
    add_button(screen, "Menu", ui::button_row(2, 550.0f), engine::shown_text("Main menu"))
        .short_rect = ui::short_cell(1, 1, 380.0f);
    add_button(screen, std::string(move_list_page::kOpen), ui::button_row(3, 550.0f),
               std::string(move_list_page::kOpenLabel))
        .short_rect = ui::short_cell(0, 1, 380.0f);
    screen.set_active(false);
    return screen;
}

// --- The scene -------------------------------------------------------------------------------

// Where a variant's board, its trays and their stones stand. Player 2's tray stands beyond row
// 0, player 1's before the last row, nearest the viewer.
template <class V>
struct BoardLayout {
    glm::vec3 centre{0.0f};
    float board_width = 0.0f;
    float board_depth = 0.0f;
    int tray_columns = 0;
    int tray_rows = 0;
    float tray_depth = 0.0f;
    glm::vec3 black_tray{0.0f};
    glm::vec3 white_tray{0.0f};

    BoardLayout() {
        const glm::vec3 first = world_of_cell<V>(0, 0);
        const glm::vec3 last = world_of_cell<V>(V::rows - 1, V::columns - 1);
        centre = (first + last) * 0.5f;
        board_width = last.x - first.x + 1.0f;
        board_depth = first.z - last.z + 1.0f;
        tray_columns = V::stones_per_side == 12 ? 6 : 5;
        tray_rows = (V::stones_per_side + tray_columns - 1) / tray_columns;
        tray_depth = static_cast<float>(tray_rows) * kTraySpacing;
        const float tray_gap = 0.5f * board_depth + 0.4f + 0.5f * tray_depth;
        black_tray = {centre.x, kBoardTop - 0.1f, centre.z + tray_gap};
        white_tray = {centre.x, kBoardTop - 0.1f, centre.z - tray_gap};
    }
};

// What the steps of a board scene build and later steps join up: the game view's objects once,
// for the controller and the pause menu alike, and the pages and controls the pause menu drives.
template <class V>
struct BoardScene {
    using Controller = typename SceneTraits<V>::Controller;

    BoardScene(engine::Engine& into, bool face_to_face_scene)
        : engine(into), face_to_face(face_to_face_scene) {}

    engine::Engine& engine;
    bool face_to_face;
    BoardLayout<V> layout;
    CameraRig* rig = nullptr;
    Controller* controller = nullptr;
    GameView view;
    FaceToFaceView face_to_face_view;
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    engine::Button* pause_button = nullptr;
    GameObject* resume_tiles = nullptr;
    GameObject* pause_page = nullptr;
    GameObject* settings_page = nullptr;
    engine::Slider* volume_slider = nullptr;
    engine::Button* settings_close = nullptr;
    std::optional<RulesPages> rules;
    FinalPositionView<V>* final_view = nullptr;
    MoveListPage* moves_page = nullptr;
};

// Step 1. The table, and the main camera, which frames the board and both trays.
template <class V>
void add_table_and_camera(BoardScene<V>& scene) {
    const BoardLayout<V>& at = scene.layout;
    GameObject& table = scene.engine.create_object("Table");
    table.set_position({at.centre.x, -0.1f, at.centre.z});
    table.add_component<Look>(Shape::Box, glm::vec3(200.0f, 0.2f, 200.0f), kTableColour);

    GameObject& camera_object = scene.engine.create_object("Main Camera");
    auto& camera = camera_object.add_component<engine::Camera>();
    camera.fov_degrees = 40.0f;
    auto& rig = camera_object.add_component<CameraRig>();
    // The boxes of the board's frame and of both trays with the stones standing in them.
    const float stone_top = kStoneRestHeight + 0.5f * kStoneHeight;
    const glm::vec3 board_half{0.5f * (at.board_width + 0.5f), 0.0f,
                               0.5f * (at.board_depth + 0.5f)};
    rig.boxes.push_back({{at.centre.x - board_half.x, 0.0f, at.centre.z - board_half.z},
                         {at.centre.x + board_half.x, stone_top, at.centre.z + board_half.z}});
    const glm::vec2 tray_half{0.5f * (static_cast<float>(at.tray_columns) * kTraySpacing + 0.3f),
                              0.5f * (at.tray_depth + 0.3f)};
    for (const glm::vec3& tray : {at.white_tray, at.black_tray}) {
        rig.boxes.push_back({{tray.x - tray_half.x, 0.0f, tray.z - tray_half.y},
                             {tray.x + tray_half.x, stone_top, tray.z + tray_half.y}});
    }
    rig.view_direction = {0.0f, -1.6f, 1.0f};
    scene.rig = &rig;
}

// Step 2. The board: its points in row-major order (child 0), its lines, its surface, the trays,
// the picked stone's marker, the marks of moves and the keyboard's cursor; the controller sits
// on it.
template <class V>
void add_board(BoardScene<V>& scene) {
    using Names = MatchSceneNames<V>;
    const BoardLayout<V>& at = scene.layout;
    GameObject& board = scene.engine.create_object(std::string(Names::board));
    // The frame's top lies just under the playing surface, so the two never share a plane.
    board.set_position({at.centre.x, kBoardTop - 0.02f - 0.15f, at.centre.z});
    board.add_component<Look>(Shape::Box,
                              glm::vec3(at.board_width + 0.5f, 0.3f, at.board_depth + 0.5f),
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
    GameObject& surface =
        add_child_at(board, "Surface", {at.centre.x, kBoardTop - 0.01f, at.centre.z});
    surface.add_component<Look>(Shape::Box, glm::vec3(at.board_width, 0.02f, at.board_depth),
                                kSurfaceColour, Finish::Wood);
    surface.add_component<engine::BoxCollider>(
        glm::vec3(0.5f * at.board_width, 0.01f, 0.5f * at.board_depth));
    for (const auto& [name, tray_at] :
         {std::pair{"Player2Tray", at.black_tray}, std::pair{"Player1Tray", at.white_tray}}) {
        GameObject& tray = add_child_at(board, name, tray_at);
        tray.add_component<Look>(
            Shape::Box,
            glm::vec3(static_cast<float>(at.tray_columns) * kTraySpacing + 0.3f, 0.1f,
                      at.tray_depth + 0.3f),
            kTrayColour, Finish::Wood);
    }
    GameObject& marker = board.add_child(std::string(board_scene::kPickMarker));
    GameObject& ring = marker.add_child("Ring");
    Look& ring_look = ring.add_component<Look>(Shape::Ring, glm::vec3(0.95f, 0.03f, 0.75f),
                                               kMarkerColour, Finish::Glossy);
    ring_look.offset = {0.0f, kBoardTop + 0.02f - kStoneRestHeight, 0.0f};
    ring.set_active(false);
    auto& controller = board.add_component<typename BoardScene<V>::Controller>();
    auto& pick_marker = marker.add_component<PickMarker<V>>();
    pick_marker.controller = engine::Ref<MatchController<V>>(&controller);
    pick_marker.ring = engine::Ref<GameObject>(&ring);
    add_board_cursor<V>(board, kBoardTop);
    add_board_marks<V>(board, controller, kBoardTop);
    scene.controller = &controller;
    scene.view.the_board = engine::Ref<GameObject>(&board);
}

// Step 3. Both stone groups, standing in tray rows with their centres at the points' height:
// those places become the parking slots.
template <class V>
void add_stone_groups(BoardScene<V>& scene) {
    using Traits = SceneTraits<V>;
    using Names = MatchSceneNames<V>;
    const BoardLayout<V>& at = scene.layout;
    auto add_stones = [&](std::string_view group_name, std::string prefix, glm::vec3 tray,
                          bool white) -> GameObject& {
        GameObject& group = scene.engine.create_object(std::string(group_name));
        for (int k = 0; k < V::stones_per_side; ++k) {
            const int row = k / at.tray_columns;
            const int column = k % at.tray_columns;
            const glm::vec3 stone_at{
                tray.x + (static_cast<float>(column) - 0.5f * (at.tray_columns - 1)) * kTraySpacing,
                kStoneRestHeight,
                tray.z + (static_cast<float>(row) - 0.5f * (at.tray_rows - 1)) * kTraySpacing};
            GameObject& stone_object = add_child_at(group, prefix + std::to_string(k), stone_at);
            StoneOf<V>& stone =
                white ? static_cast<StoneOf<V>&>(
                            stone_object.add_component<typename Traits::WhiteStone>())
                      : static_cast<StoneOf<V>&>(
                            stone_object.add_component<typename Traits::BlackStone>());
            stone.is_white = white;
            stone_object.add_component<engine::SphereCollider>(kStoneCollider);
            stone_object.add_component<Look>(
                Shape::Bead, glm::vec3(kStoneDiameter, kStoneHeight, kStoneDiameter),
                white ? kWhiteStone : kBlackStone, Finish::Glossy);
        }
        return group;
    };
    GameObject& black_group =
        add_stones(Names::player_2_stones, "BlackStone", at.black_tray, false);
    GameObject& white_group = add_stones(Names::player_1_stones, "WhiteStone", at.white_tray, true);
    scene.view.player_2_stones = engine::Ref<GameObject>(&black_group);
    scene.view.player_1_stones = engine::Ref<GameObject>(&white_group);
}

// Step 4. The canvas (child 0 of it) with the game view: the title bar and the pause button at
// the window's top, the counts bar across its bottom; the camera frames the board between them.
// In a short window (a phone turned to landscape) the bars stand at the window's sides and the
// board takes its whole height: on the left the title, the status line and White's count, on
// the right the pause and Hint buttons and Black's count.
template <class V>
void add_game_view(BoardScene<V>& scene) {
    using Traits = SceneTraits<V>;
    using engine::Anchor;
    using engine::Rect;
    GameObject& canvas_object = scene.engine.create_object(std::string(board_scene::kCanvas));
    ui::add_canvas(canvas_object);
    scene.canvas = &canvas_object;
    const engine::Anchors top{Anchor::Centre, Anchor::Start};
    const engine::Anchors top_left{Anchor::Start, Anchor::Start};
    const engine::Anchors top_right{Anchor::End, Anchor::Start};
    const engine::Anchors bottom_left{Anchor::Start, Anchor::End};
    const engine::Anchors bottom_right{Anchor::End, Anchor::End};
    // The short window's side bars, in the short band's units.
    constexpr float kLeftBar = 200.0f;
    constexpr float kRightBar = 160.0f;
    constexpr float kRightBarLeft = ui::kShortBand.x - kRightBar;
    const auto in_short = [](engine::Widget& widget, Rect rect, engine::Anchors anchors) {
        widget.short_rect = rect;
        widget.short_anchors = anchors;
    };
    GameObject& hud = canvas_object.add_child("GameView");
    scene.hud = &hud;
    GameObject& title_tiles = hud.add_child("TitleTiles");
    engine::Panel& title_bar =
        add_panel(title_tiles, {{360.0f, 0.0f}, {480.0f, 96.0f}}, kPanelColour, false);
    title_bar.anchors = top;
    in_short(title_bar, {{0.0f, 0.0f}, {kLeftBar, ui::kShortBand.y}},
             {Anchor::Start, Anchor::Stretch});
    GameObject& title_block = hud.add_child("TitleBlock");
    engine::Text& title = title_block.add_component<engine::Text>();
    title.rect = {{360.0f, 5.0f}, {480.0f, 60.0f}};
    title.anchors = top;
    title.text = Traits::title;
    in_short(title, {{10.0f, 10.0f}, {kLeftBar - 20.0f, 90.0f}}, top_left);
    GameObject& title_block2 = hud.add_child("TitleBlock2");
    auto& subtitle = title_block2.add_component<engine::Text>();
    subtitle.rect = {{360.0f, 58.0f}, {480.0f, 36.0f}};
    subtitle.anchors = top;
    subtitle.font_size = ui::kMinFontSize;
    subtitle.text = scene.face_to_face
                        // TRANSLATORS: a subtitle under the game's title, two people on one device.
                        ? engine::shown_text("White against Black")
                        // TRANSLATORS: a subtitle under the game's title, against the computer.
                        : engine::shown_text("You play White");
    in_short(subtitle, {{10.0f, 100.0f}, {kLeftBar - 20.0f, 76.0f}}, top_left);
    GameObject& title_tiles2 = hud.add_child("TitleTiles2");
    engine::Panel& counts_bar =
        add_panel(title_tiles2, {{0.0f, 1104.0f}, {1200.0f, 96.0f}}, kPanelColour, false);
    counts_bar.anchors = {Anchor::Stretch, Anchor::End};
    in_short(counts_bar, {{kRightBarLeft, 0.0f}, {kRightBar, ui::kShortBand.y}},
             {Anchor::End, Anchor::Stretch});
    // A side's count, and its caption under the number in a short window.
    const auto add_count = [&](const char* name, float left, float caption_left, const char* words,
                               bool white) {
        engine::Text& count = add_text(hud, name, {{left, 1116.0f}, {300.0f, 70.0f}}, "", 52.0f);
        count.alignment = white ? engine::TextAlignment::Left : engine::TextAlignment::Right;
        count.anchors = white ? bottom_left : bottom_right;
        const float short_left = white ? 20.0f : kRightBarLeft + 10.0f;
        const float short_width = (white ? kLeftBar : kRightBar) - 30.0f;
        in_short(count, {{short_left, 520.0f}, {short_width, 70.0f}}, count.anchors);
        engine::Text& caption = add_text(*count.game_object(), "Caption",
                                         {{caption_left, 1116.0f}, {400.0f, 70.0f}}, words, 34.0f);
        caption.alignment = count.alignment;
        caption.anchors = count.anchors;
        in_short(caption, {{short_left, 590.0f}, {short_width, 100.0f}}, count.anchors);
        return &count;
    };
    engine::Text& white_count =
        // TRANSLATORS: a caption under the number of White's stones still on the board.
        *add_count("Player1Remain", 40.0f, 140.0f, engine::shown_text("white stones"), true);
    engine::Text& black_count =
        // TRANSLATORS: a caption under the number of Black's stones still on the board.
        *add_count("Player2Remain", 860.0f, 660.0f, engine::shown_text("black stones"), false);
    const float button_left = kRightBarLeft + 0.5f * (kRightBar - 96.0f);
    engine::Button& pause_button =
        add_button(hud, "PauseButton", {{1088.0f, 4.0f}, {96.0f, 88.0f}}, "II");
    pause_button.anchors = top_right;
    in_short(pause_button, {{button_left, 10.0f}, {96.0f, 88.0f}}, top_right);
    // The Hint button stands under the pause button: beside it, a narrow window would push it
    // over the title bar. It stays out of the camera's bars: at the window's edge it is clear of
    // the board and the trays at every shape, and the board keeps its size.
    engine::Button& hint_button =
        add_button(hud, std::string(board_scene::kHintButton),
                   // TRANSLATORS: a small button beside the board: it marks a good move for you.
                   {{1088.0f, 100.0f}, {96.0f, 88.0f}}, engine::shown_text("Hint"));
    hint_button.anchors = top_right;
    in_short(hint_button, {{button_left, 110.0f}, {96.0f, 88.0f}}, top_right);
    hint_button.add_call(static_cast<MatchController<V>&>(*scene.controller),
                         &MatchController<V>::request_hint);
    HintControl<V>& hint_control = hud.add_component<HintControl<V>>();
    hint_control.controller = engine::Ref<MatchController<V>>(scene.controller);
    hint_control.button = engine::Ref<GameObject>(hint_button.game_object());
    hint_control.pause_button = engine::Ref<GameObject>(pause_button.game_object());
    scene.pause_button = &pause_button;
    scene.rig->bars = {engine::Ref<engine::Widget>(title_tiles.get_component<engine::Panel>()),
                       engine::Ref<engine::Widget>(&pause_button),
                       engine::Ref<engine::Widget>(title_tiles2.get_component<engine::Panel>())};
    using Ref = engine::Ref<GameObject>;
    scene.view.title_tiles = Ref(&title_tiles);
    scene.view.title_block = Ref(&title_block);
    scene.view.title_block2 = Ref(&title_block2);
    scene.view.player_1_remain = Ref(white_count.game_object());
    scene.view.player_2_remain = Ref(black_count.game_object());
    scene.face_to_face_view.title_tiles2 = Ref(&title_tiles2);
}

// Step 5. The pause menu's pages: the backdrop, the pause page, the settings page (the canvas's
// child 3, whose child 2 is the volume slider; the view toggle below it switches the camera),
// and the rules pages.
// In a short window the settings page's buttons stand beside the volume.
template <class V>
void add_pause_pages(BoardScene<V>& scene) {
    GameObject& canvas_object = *scene.canvas;
    GameObject& resume_tiles = canvas_object.add_child("ResumeTiles");
    ui::add_backdrop(resume_tiles, kBackdropColour, true);
    resume_tiles.set_active(false);
    scene.resume_tiles = &resume_tiles;
    // TRANSLATORS: the title of the page shown while a game is paused.
    scene.pause_page = &add_page(canvas_object, "PausePage", engine::shown_text("Paused"));
    GameObject& settings_page =
        add_page(canvas_object, "SettingsPage", engine::shown_text("Settings"));
    scene.settings_page = &settings_page;
    add_text(settings_page, "VolumeLabel", {{250.0f, 380.0f}, {700.0f, 60.0f}},
             engine::shown_text("Volume"), 48.0f)
        .short_rect = ui::kShortVolumeLabel;
    scene.volume_slider =
        &ui::add_slider(settings_page, "VolumeSlider", {{350.0f, 460.0f}, {500.0f, 72.0f}}, 0.0f,
                        1.0f, false, 1.0f);
    scene.volume_slider->short_rect = ui::kShortVolumeSlider;
    engine::Button& view_toggle = add_button(settings_page, "ViewToggle", ui::settings_row(0), "");
    view_toggle.short_rect = ui::short_cell(1, 0);
    view_toggle.add_call(*scene.rig, &CameraRig::toggle_view);
    scene.rig->view_button = engine::Ref<engine::Button>(&view_toggle);
    scene.settings_close = &add_button(settings_page, "Close", ui::settings_row(3),
                                       engine::shown_text("Back to the game"));
    scene.settings_close->short_rect = ui::short_cell(1, 3);
    add_hints_toggle(settings_page, ui::settings_row(1)).short_rect = ui::short_cell(1, 1);
    add_coordinates_toggle(settings_page, ui::settings_row(2)).short_rect = ui::short_cell(1, 2);
    scene.rules.emplace(add_rules_pages(canvas_object));
}

// Step 6. The results: their backdrop and banner, a result screen for each end, the final
// position's view, and the status line under the top bar (after the game view's other parts).
template <class V>
void add_results(BoardScene<V>& scene) {
    GameObject& results = scene.canvas->add_child("Results");
    GameObject& outside_tiles = results.add_child("OutsideTiles");
    ui::add_backdrop(outside_tiles, kBackdropColour, true);
    outside_tiles.set_active(false);
    GameObject& declaration = results.add_child("Declaration");
    add_text(declaration, "Banner", {{200.0f, 140.0f}, {800.0f, 100.0f}},
             // TRANSLATORS: a banner over the board when a game ends.
             engine::shown_text("Game over"), 72.0f)
        .short_rect = engine::Rect{{200.0f, 5.0f}, {800.0f, 100.0f}};
    declaration.set_active(false);
    using Ref = engine::Ref<GameObject>;
    scene.view.outside_tiles = Ref(&outside_tiles);
    scene.view.declaration = Ref(&declaration);
    scene.view.win_menu =
        Ref(&add_result_screen(results, board_scene::kWinMenu, engine::shown_text("You win!")));
    scene.view.loss_menu = Ref(&add_result_screen(results, board_scene::kLossMenu,
                                                  engine::shown_text("The computer wins")));
    scene.view.draw_menu =
        // TRANSLATORS: the title of the result page when nobody wins.
        Ref(&add_result_screen(results, board_scene::kDrawMenu, engine::shown_text("A draw")));
    scene.face_to_face_view.player_1_win = Ref(
        &add_result_screen(results, board_scene::kPlayer1Win, engine::shown_text("White wins!")));
    scene.face_to_face_view.player_2_win = Ref(
        &add_result_screen(results, board_scene::kPlayer2Win, engine::shown_text("Black wins!")));
    scene.final_view =
        &add_final_position_view<V>(results, *scene.controller, *scene.pause_button->game_object());
    // The status line stands under the title bar, and the board is framed below it.
    StatusLine<V>& status =
        add_status_line<V>(*scene.hud, *scene.controller, kWhiteStone, kBlackStone);
    scene.rig->bars.emplace_back(status.line->template get_component<engine::Panel>());
    add_board_coordinates<V>(*scene.hud, *scene.view.the_board.get(), kBoardTop);
    scene.moves_page = &add_move_list_page<V>(*scene.canvas, *scene.controller);
    add_announcer<V>(*scene.canvas, *scene.controller);
}

// Step 7. The pause menu of the scene's mode, its references (the game view's shared with the
// controller), and the controls that call it: the pause button, the pages' buttons and each
// result screen's ways on (Restart and Menu the pause menu's, Menu its way back; See the board
// the final position's). In a short window the pause page's buttons stand in two columns.
template <class V>
void add_pause_menu(BoardScene<V>& scene) {
    using Ref = engine::Ref<GameObject>;
    GameObject& pause_object = scene.engine.create_object("PauseMenu");
    PauseMenuBase& pause =
        scene.face_to_face
            ? static_cast<PauseMenuBase&>(pause_object.add_component<PauseFaceToFace>())
            : static_cast<PauseMenuBase&>(pause_object.add_component<PauseMenu>());
    static_cast<GameView&>(pause) = scene.view;
    if (auto* face_to_face = dynamic_cast<PauseFaceToFace*>(&pause)) {
        static_cast<FaceToFaceView&>(*face_to_face) = scene.face_to_face_view;
    }
    pause.pause_menu_ui = Ref(scene.pause_page);
    pause.resume_tiles = Ref(scene.resume_tiles);
    pause.rules_ui = Ref(&scene.rules->first_part);
    pause.rules_layout = Ref(&scene.rules->second_part);
    pause.setting_ui = Ref(scene.settings_page);
    pause.volume_slider = engine::Ref<engine::Slider>(scene.volume_slider);
    scene.volume_slider->add_call(pause, &PauseMenuBase::set_volume);
    // Escape pauses the game, and goes back from each page.
    scene.pause_button->add_call(pause, &PauseMenuBase::pause);
    scene.settings_close->add_call(pause, &PauseMenuBase::settings);
    scene.rules->close.add_call(pause, &PauseMenuBase::rules);
    for (engine::Button* back : {scene.pause_button, scene.settings_close, &scene.rules->close}) {
        back->cancel = true;
    }
    struct PauseControl {
        const char* name;
        const char* label;
        void (PauseMenuBase::*handler)();
    };
    const PauseControl controls[] = {
        // TRANSLATORS: the pause page's buttons: back to the game, the rules, the settings, the
        // same game again, the main menu, leaving the game.
        {"Resume", engine::shown_text("Resume"), &PauseMenuBase::resume},
        {"Rules", engine::shown_text("How to play"), &PauseMenuBase::rules},
        {"Settings", engine::shown_text("Settings"), &PauseMenuBase::settings},
        // TRANSLATORS: a button that starts the same game again from the beginning.
        {"Restart", engine::shown_text("Restart"), &PauseMenuBase::restart},
        {"Menu", engine::shown_text("Main menu"), &PauseMenuBase::menu},
        // Where the platform cannot end the run, Quit leaves the game for the main menu.
        {"Quit", engine::shown_text("Quit"),
         scene.engine.can_quit() ? &PauseMenuBase::quit : &PauseMenuBase::menu},
    };
    // Seven rows, closer than a page's usual column, under the title: the last is the move list.
    const auto pause_row = [](int c) {
        return engine::Rect{{300.0f, 290.0f + static_cast<float>(c) * 106.0f}, {600.0f, 96.0f}};
    };
    for (int c = 0; c < 6; ++c) {
        engine::Button& button =
            add_button(*scene.pause_page, controls[c].name, pause_row(c), controls[c].label);
        button.short_rect = ui::short_cell(c % 2, c / 2);
        button.add_call(pause, controls[c].handler);
        button.cancel = controls[c].handler == &PauseMenuBase::resume;
    }
    engine::Button& moves = add_button(*scene.pause_page, std::string(move_list_page::kOpen),
                                       pause_row(6), std::string(move_list_page::kOpenLabel));
    moves.short_rect = ui::short_cell(0, 3);
    open_move_list_from(moves, *scene.moves_page, *scene.pause_page);
    for (const Ref* screen :
         {&scene.view.win_menu, &scene.view.loss_menu, &scene.view.draw_menu,
          &scene.face_to_face_view.player_1_win, &scene.face_to_face_view.player_2_win}) {
        GameObject& page = *screen->get();
        for (int c = 0; c < page.child_count(); ++c) {
            auto* button = page.child(c)->get_component<engine::Button>();
            const std::string& name = page.child(c)->name();
            if (button == nullptr) {
                continue;
            }
            if (name == final_position::kSeeBoard) {
                button->add_call(*scene.final_view, &FinalPositionView<V>::see_board);
            } else if (name == move_list_page::kOpen) {
                open_move_list_from(*button, *scene.moves_page, page);
            } else {
                const bool restart = name == "Restart";
                button->add_call(pause, restart ? &PauseMenuBase::restart : &PauseMenuBase::menu);
                button->cancel = !restart;
            }
        }
    }
}

// Builds the scene in the steps above; between steps 6 and 7 the controller takes the game
// view's references.
template <class V>
void build_board_scene(engine::Engine& engine, bool face_to_face_scene) {
    BoardScene<V> scene(engine, face_to_face_scene);
    add_table_and_camera(scene);
    add_board(scene);
    add_stone_groups(scene);
    add_game_view(scene);
    add_pause_pages(scene);
    add_results(scene);
    static_cast<GameView&>(*scene.controller) = scene.view;
    static_cast<FaceToFaceView&>(*scene.controller) = scene.face_to_face_view;
    add_pause_menu(scene);
}

}  // namespace

// Plain functions give other files a way in, while the template and its helpers stay private to
// this one.
void build_board_scene_12(engine::Engine& engine, bool face_to_face_scene) {
    build_board_scene<Game12>(engine, face_to_face_scene);
}

void build_board_scene_15(engine::Engine& engine, bool face_to_face_scene) {
    build_board_scene<Game15>(engine, face_to_face_scene);
}

// Each scene of the scene table, by its variant and mode.
void register_board_scenes(engine::Engine& engine) {
    for (const GameScene& scene : kGameScenes) {
        const bool face_to_face = scene.mode == Mode::FaceToFace;
        const auto build =
            scene.variant == kFifteenGame ? build_board_scene_15 : build_board_scene_12;
        engine.register_scene(std::string(scene.name),
                              [build, face_to_face](engine::Engine& e) { build(e, face_to_face); });
    }
}

}  // namespace alq

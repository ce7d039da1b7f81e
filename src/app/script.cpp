// script.cpp: the script runner: a headless run of the game driven line by line.
#include "app/script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/arguments.hpp"
#include "app/cli.hpp"
#include "app/line_reader.hpp"
#include "match/match_controller.hpp"
#include "engine/camera.hpp"
#include "engine/catalogue.hpp"
#include "engine/engine.hpp"
#include "platform/headless/backend.hpp"
#include "engine/random.hpp"
#include "engine/decimal_text.hpp"
#include "rules/excerpt.hpp"
#include "rules/notation.hpp"
#include "scenes/board_scenes.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/status_line.hpp"
#include "tables/shared_tables.hpp"
#include "shell/scene_table.hpp"
#include "engine/widgets.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq::app {

namespace {

// The longest a `settle` waits.
constexpr int kSettleFrameLimit = 3000;
// The most frames one `frames` line may ask for.
constexpr std::int64_t kMaxFrames = 1'000'000;
// The scene that only holds the run's settings object, for a run that starts on a board.
constexpr std::string_view kSettingsScene = "ScriptSettings";

// The board scene of that name, or null.
const GameScene* find_game_scene(std::string_view name) {
    for (const GameScene& scene : kGameScenes) {
        if (scene.name == name) {
            return &scene;
        }
    }
    return nullptr;
}

// The names that `scene` takes, comma-separated.
std::string scene_names() {
    std::string names(kMenuScene);
    for (const GameScene& scene : kGameScenes) {
        names += ", ";
        names += scene.name;
    }
    return names;
}

// Writes every debug-log line to the script's output as it happens.
class PrefixedLog final : public engine::Log {
public:
    explicit PrefixedLog(std::ostream& out) : out_(out) {}
    void write(std::string_view line) override { out_ << "log: " << line << '\n'; }

private:
    std::ostream& out_;
};

}  // namespace

// One script run: the headless backend with every scene registered.
class ScriptRun {
public:
    // Runs on `backend` (which must outlive the run), or on a headless backend of its own.
    ScriptRun(std::ostream& out, engine::Backend* backend)
        : out_(out),
          log_(out),
          own_backend_(backend == nullptr ? std::make_unique<engine::headless::HeadlessBackend>()
                                          : nullptr),
          backend_(backend != nullptr ? *backend : *own_backend_),
          engine_(backend_.engine()) {
        engine_.set_log(&log_);
        register_all_scenes(engine_);
        // A Canvas whose child 3 has a child 2 gives the settings their slider path (without a
        // slider), so that a run started on a board does not log a missing path. Like the menu
        // it stands in for, it shows no board.
        engine_.register_scene(
            std::string(kSettingsScene),
            [](engine::Engine& e) {
                e.create_object("RunSettings").add_component<GlobalControlScript>();
                engine::GameObject& canvas = e.create_object("Canvas");
                for (int c = 0; c < 4; ++c) {
                    engine::GameObject& page = canvas.add_child("Page" + std::to_string(c));
                    for (int k = 0; c == 3 && k < 3; ++k) {
                        page.add_child("Item" + std::to_string(k));
                    }
                }
            },
            engine::SceneKind::Menu);
    }

    std::optional<ScriptFailure> run_line(const std::vector<std::string>& words);
    bool quit_requested() { return engine_.quit_requested() || backend_ended_; }
    // The backend's run is over although the game did not ask to quit.
    bool run_ended() { return backend_ended_ && !engine_.quit_requested(); }

private:
    std::optional<ScriptFailure> scene(const std::vector<std::string>& words);
    std::optional<ScriptFailure> cell(const std::vector<std::string>& words);
    std::optional<ScriptFailure> tap(const std::vector<std::string>& words);
    std::optional<ScriptFailure> frames(const std::vector<std::string>& words);
    std::optional<ScriptFailure> seed(const std::vector<std::string>& words);
    std::optional<ScriptFailure> click(const std::vector<std::string>& words);
    std::optional<ScriptFailure> key(const std::vector<std::string>& words);
    std::optional<ScriptFailure> where(const std::vector<std::string>& words);
    std::optional<ScriptFailure> screen(const std::vector<std::string>& words);
    std::optional<ScriptFailure> rect(const std::vector<std::string>& words);
    std::optional<ScriptFailure> insets(const std::vector<std::string>& words);
    std::optional<ScriptFailure> scroll(const std::vector<std::string>& words);
    std::optional<ScriptFailure> slider(const std::vector<std::string>& words);
    std::optional<ScriptFailure> settle();
    std::optional<ScriptFailure> print();
    std::optional<ScriptFailure> hint(const std::vector<std::string>& words);
    std::optional<ScriptFailure> language(const std::vector<std::string>& words);
    std::optional<ScriptFailure> tables_line(const std::vector<std::string>& words);
    // Runs one frame of the backend; false once the backend has ended (its window closed).
    bool step();
    // Runs `count` frames.
    void step_frames(int count);
    // Runs the frame of an input; when that frame loaded another scene, the new scene's first
    // frame runs too, so that it is laid out.
    void step_input_frame();
    // Taps a screen point and runs the frame that handles it.
    void tap_and_step(glm::vec2 screen);

    // The screen point of the board point of cell (x, z), into `point`.
    template <class V>
    std::optional<ScriptFailure> screen_point_of_cell(const MatchController<V>& match,
                                                      std::int32_t x, std::int32_t z,
                                                      std::optional<glm::vec2>& point);
    template <class V>
    void print_match(const MatchController<V>& match);

    // Runs `visit(controller)` on the live controller; false when no board scene is loaded.
    template <class Visit>
    bool with_controller(Visit&& visit);

    std::ostream& out_;
    PrefixedLog log_;
    std::unique_ptr<engine::headless::HeadlessBackend> own_backend_;
    engine::Backend& backend_;
    engine::Engine& engine_;
    bool backend_ended_ = false;
};

namespace {

// The first match controller of kind V among the live objects, shown or hidden.
template <class V>
engine::Ref<MatchController<V>> find_controller(const engine::Engine& engine) {
    engine::Ref<MatchController<V>> found;
    engine.for_each_object([&](engine::GameObject& object) {
        if (auto* match = object.get_component<MatchController<V>>()) {
            found = engine::Ref<MatchController<V>>(match);
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace

template <class Visit>
bool ScriptRun::with_controller(Visit&& visit) {
    const engine::Engine& engine = engine_;
    if (auto* match12 = find_controller<Game12>(engine).get()) {
        visit(*match12);
        return true;
    }
    if (auto* match15 = find_controller<Game15>(engine).get()) {
        visit(*match15);
        return true;
    }
    return false;
}

std::optional<ScriptFailure> ScriptRun::run_line(const std::vector<std::string>& words) {
    const std::string& command = words.front();
    if (command == "scene") {
        return scene(words);
    }
    if (command == "cell") {
        return cell(words);
    }
    if (command == "tap") {
        return tap(words);
    }
    if (command == "frames") {
        return frames(words);
    }
    if (command == "seed") {
        return seed(words);
    }
    if (command == "click") {
        return click(words);
    }
    if (command == "key") {
        return key(words);
    }
    if (command == "where") {
        return where(words);
    }
    if (command == "screen") {
        return screen(words);
    }
    if (command == "rect") {
        return rect(words);
    }
    if (command == "insets") {
        return insets(words);
    }
    if (command == "scroll") {
        return scroll(words);
    }
    if (command == "slider") {
        return slider(words);
    }
    if (command == "hint") {
        return hint(words);
    }
    if (command == "language") {
        return language(words);
    }
    if (command == "tables") {
        return tables_line(words);
    }
    if (command == "settle" || command == "print") {
        if (words.size() != 1) {
            return ScriptFailure{command + " takes no arguments"};
        }
        return command == "settle" ? settle() : print();
    }
    return ScriptFailure{"unknown command " + quoted_excerpt(command)};
}

// "Menu" starts a run as the application does, and runs its first frame. A board scene:
// Step 1. Read the options; the mode is the scene name's unless face_to_face says otherwise.
// Step 2. Without a run yet, the run's settings object wakes and starts, in a scene of its own.
// Step 3. The settings take the line's values and the scene's variant, as the menu stores them
//         (so that a pause menu's Restart finds the variant), and the board scene loads and
//         runs its first frame, in which the match is laid out.
std::optional<ScriptFailure> ScriptRun::scene(const std::vector<std::string>& words) {
    if (words.size() < 2) {
        return ScriptFailure{"scene needs a scene name"};
    }
    const std::string& name = words[1];
    engine::Engine& engine = engine_;
    if (name == kMenuScene) {
        if (words.size() > 2) {
            return ScriptFailure{"scene Menu takes no options: the menu sets them"};
        }
        engine.load_scene_now(name);
        step();
        return std::nullopt;
    }
    const GameScene* game = find_game_scene(name);
    if (game == nullptr) {
        return ScriptFailure{"unknown scene " + quoted_excerpt(name) + "; the scenes are " +
                             scene_names()};
    }
    // The scene's name says who plays the second side, as the menu's choice does, unless the
    // line says otherwise.
    bool face_to_face = game->mode == Mode::FaceToFace;
    std::int32_t difficulty = 1;
    bool expert = false;
    std::vector<std::string> seen;
    for (std::size_t w = 2; w < words.size(); ++w) {
        const std::size_t equals = words[w].find('=');
        const std::string key = words[w].substr(0, equals);
        const std::string text = equals == std::string::npos ? "" : words[w].substr(equals + 1);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return ScriptFailure{quoted_excerpt(key) + " is given twice"};
        }
        seen.push_back(key);
        if (key == "face_to_face" && (text == "0" || text == "1")) {
            face_to_face = text == "1";
        } else if (key == "difficulty" && parse_integer(text, 0, 3)) {
            difficulty = static_cast<std::int32_t>(*parse_integer(text, 0, 3));
        } else if (key == "expert" && (text == "0" || text == "1")) {
            expert = text == "1";
        } else {
            return ScriptFailure{"bad scene option " + quoted_excerpt(words[w]) +
                                 " (face_to_face=0|1, difficulty=0..3, expert=0|1)"};
        }
    }
    if (!GlobalControlScript::Instance) {
        engine.load_scene_now(kSettingsScene);
        step();
    }
    GlobalControlScript& settings = *GlobalControlScript::Instance;
    settings.face_to_face = face_to_face;
    settings.difficulty = difficulty;
    settings.expert = expert;
    settings.beads_12_or_15 = game->variant;
    engine.load_scene_now(name);
    step();
    return std::nullopt;
}

template <class V>
std::optional<ScriptFailure> ScriptRun::screen_point_of_cell(const MatchController<V>& match,
                                                             std::int32_t x, std::int32_t z,
                                                             std::optional<glm::vec2>& point) {
    if (!V::is_point(x, z)) {
        // Built by appending: GCC 12 at -O3 warns falsely about a literal added in front of a
        // temporary string.
        std::string message = "(";
        message += std::to_string(x);
        message += ", ";
        message += std::to_string(z);
        message += ") is no board point";
        return ScriptFailure{message};
    }
    for (const auto& edge : match.edges) {
        const engine::GameObject* object = edge.get();
        if (object == nullptr) {
            continue;
        }
        const glm::vec3 at = object->position();
        if (MatchController<V>::get_index_from_position(at.x, at.z) == CellIndex{x, z}) {
            const engine::Camera* camera = engine::main_camera(engine_);
            if (camera == nullptr || !camera->is_in_front(at)) {
                return ScriptFailure{"the point is not in view", 1};
            }
            point = camera->world_to_screen_point(engine_, at);
            return std::nullopt;
        }
    }
    return ScriptFailure{"the scene has no point at that cell", 1};
}

std::optional<ScriptFailure> ScriptRun::cell(const std::vector<std::string>& words) {
    std::optional<std::int64_t> x =
        words.size() == 3 ? parse_integer(words[1], 0, 99) : std::nullopt;
    std::optional<std::int64_t> z =
        words.size() == 3 ? parse_integer(words[2], 0, 99) : std::nullopt;
    if (!x || !z) {
        return ScriptFailure{"cell needs two whole numbers: cell X Z"};
    }
    std::optional<ScriptFailure> error;
    if (!with_controller([&](auto& match) {
            std::optional<glm::vec2> point;
            error = screen_point_of_cell(match, static_cast<std::int32_t>(*x),
                                         static_cast<std::int32_t>(*z), point);
            if (!error) {
                tap_and_step(*point);
            }
        })) {
        return ScriptFailure{"cell needs a board scene; start one with 'scene NAME'"};
    }
    return error;
}

std::optional<ScriptFailure> ScriptRun::tap(const std::vector<std::string>& words) {
    const glm::vec2 screen = engine_.screen_size();
    std::optional<std::int64_t> px =
        words.size() == 3 ? parse_integer(words[1], 0, static_cast<std::int64_t>(screen.x) - 1)
                          : std::nullopt;
    std::optional<std::int64_t> py =
        words.size() == 3 ? parse_integer(words[2], 0, static_cast<std::int64_t>(screen.y) - 1)
                          : std::nullopt;
    if (!px || !py) {
        return ScriptFailure{"tap needs a pixel of the " +
                             std::to_string(static_cast<int>(screen.x)) + "x" +
                             std::to_string(static_cast<int>(screen.y)) + " screen: tap PX PY"};
    }
    tap_and_step({static_cast<float>(*px), static_cast<float>(*py)});
    return std::nullopt;
}

std::optional<ScriptFailure> ScriptRun::frames(const std::vector<std::string>& words) {
    std::optional<std::int64_t> count =
        words.size() == 2 ? parse_integer(words[1], 0, kMaxFrames) : std::nullopt;
    if (!count) {
        return ScriptFailure{"frames needs a whole number from 0 to " + std::to_string(kMaxFrames)};
    }
    step_frames(static_cast<int>(*count));
    return std::nullopt;
}

// Every source made from now on draws from its own seed, taken in turn from one generator
// seeded with N: a run replays exactly, and no two searches share their draws.
std::optional<ScriptFailure> ScriptRun::seed(const std::vector<std::string>& words) {
    std::optional<std::int64_t> seed =
        words.size() == 2 ? parse_integer(words[1], 0, INT64_MAX) : std::nullopt;
    if (!seed) {
        return ScriptFailure{"seed needs a whole number from 0 up"};
    }
    auto seeds = std::make_shared<engine::SeededRandom>(static_cast<std::uint64_t>(*seed));
    engine_.set_random_factory([seeds]() -> std::unique_ptr<engine::RandomSource> {
        const auto next_seed = static_cast<std::uint64_t>(seeds->next() * 9007199254740992.0);
        return std::make_unique<engine::SeededRandom>(next_seed);
    });
    return std::nullopt;
}

bool ScriptRun::step() {
    if (!backend_ended_ && !backend_.frame()) {
        backend_ended_ = true;
    }
    return !backend_ended_;
}

void ScriptRun::step_frames(int count) {
    for (int frame = 0; frame < count && step(); ++frame) {
    }
}

void ScriptRun::step_input_frame() {
    const long loads = engine_.scene_load_count();
    if (step() && engine_.scene_load_count() != loads) {
        step();
    }
}

// The press and the release land in one frame, as a quick tap of a finger does.
void ScriptRun::tap_and_step(glm::vec2 screen) {
    engine_.pointer().press_at(screen);
    engine_.pointer().release_at(screen);
    step_input_frame();
}

// The widget of kind W on the shown object named `name`, or a failure that says what is wrong.
template <class W>
std::variant<W*, ScriptFailure> shown_widget(const engine::Engine& engine, const std::string& name,
                                             const char* kind) {
    engine::GameObject* object = engine.find(name);
    if (object == nullptr) {
        return ScriptFailure{"no shown object is named " + quoted_excerpt(name)};
    }
    W* widget = object->get_component<W>();
    if (widget == nullptr) {
        return ScriptFailure{quoted_excerpt(name) + " has no " + kind};
    }
    return widget;
}

// A click is a tap at the middle of the button, as a person's finger would land.
std::optional<ScriptFailure> ScriptRun::click(const std::vector<std::string>& words) {
    if (words.size() != 2) {
        return ScriptFailure{"click needs one object name: click NAME"};
    }
    auto found = shown_widget<engine::Button>(engine_, words[1], "button");
    if (auto* failure = std::get_if<ScriptFailure>(&found)) {
        return *failure;
    }
    const engine::Button& button = *std::get<engine::Button*>(found);
    tap_and_step(button.screen_rect(engine_.screen_size()).center());
    return std::nullopt;
}

// Where a person would tap: the middle of the widget on the shown object NAME, or the screen
// point of the board point of cell (X, Z); printed as "where ... PX PY" in screen pixels.
std::optional<ScriptFailure> ScriptRun::where(const std::vector<std::string>& words) {
    std::optional<glm::vec2> point;
    std::string what;
    if (words.size() == 4 && words[1] == "cell") {
        std::optional<std::int64_t> x = parse_integer(words[2], 0, 99);
        std::optional<std::int64_t> z = parse_integer(words[3], 0, 99);
        if (!x || !z) {
            return ScriptFailure{"where cell needs two whole numbers: where cell X Z"};
        }
        std::optional<ScriptFailure> failure;
        if (!with_controller([&](auto& match) {
                failure = screen_point_of_cell(match, static_cast<std::int32_t>(*x),
                                               static_cast<std::int32_t>(*z), point);
            })) {
            return ScriptFailure{"where cell needs a board scene; start one with 'scene NAME'"};
        }
        if (failure) {
            return failure;
        }
        what = "cell " + words[2] + " " + words[3];
    } else if (words.size() == 2) {
        engine::GameObject* object = engine_.find(words[1]);
        auto* widget = object != nullptr ? object->get_component<engine::Widget>() : nullptr;
        if (widget == nullptr) {
            return ScriptFailure{"no shown widget is named " + quoted_excerpt(words[1])};
        }
        point = widget->screen_rect(engine_.screen_size()).center();
        what = words[1];
    } else {
        return ScriptFailure{"where needs an object name, or: where cell X Z"};
    }
    out_ << "where " << what << ' ' << static_cast<int>(std::lround(point->x)) << ' '
         << static_cast<int>(std::lround(point->y)) << '\n';
    return std::nullopt;
}

namespace {

// A content scale: a number from 0.5 to 8 with at most two decimals ("3", "1.5", "1.25").
std::optional<float> parse_scale(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 1 || !digits(whole) || decimals.size() > 2 ||
        !digits(decimals) || (point != std::string_view::npos && decimals.empty())) {
        return std::nullopt;
    }
    int hundredths = (whole[0] - '0') * 100;
    for (std::size_t d = 0; d < decimals.size(); ++d) {
        hundredths += (decimals[d] - '0') * (d == 0 ? 10 : 1);
    }
    if (hundredths < 50 || hundredths > 800) {
        return std::nullopt;
    }
    return static_cast<float>(hundredths) / 100.0f;
}

}  // namespace

// The headless screen's size in pixels and its content scale (pixels per point, 1 unless
// given), from the next frame on (a window keeps its own).
std::optional<ScriptFailure> ScriptRun::screen(const std::vector<std::string>& words) {
    const bool sized = words.size() == 3 || words.size() == 4;
    std::optional<std::int64_t> width = sized ? parse_integer(words[1], 160, 7680) : std::nullopt;
    std::optional<std::int64_t> height = sized ? parse_integer(words[2], 160, 4320) : std::nullopt;
    std::optional<float> scale = words.size() == 4 ? parse_scale(words[3]) : std::optional(1.0f);
    if (!width || !height || !scale) {
        return ScriptFailure{
            "screen needs a width from 160 to 7680, a height from 160 to 4320 "
            "and optionally a scale from 0.5 to 8: screen W H [SCALE]"};
    }
    engine_.set_screen_size({static_cast<float>(*width), static_cast<float>(*height)});
    engine_.set_ui_scale(*scale);
    step();
    return std::nullopt;
}

// The screen's safe insets in pixels, top, right, bottom and left, from the next frame on: the
// strips along its edges that a notch or a home indicator covers.
std::optional<ScriptFailure> ScriptRun::insets(const std::vector<std::string>& words) {
    std::optional<std::int64_t> sides[4];
    for (std::size_t side = 0; side < 4; ++side) {
        sides[side] = words.size() == 5 ? parse_integer(words[side + 1], 0, 2000) : std::nullopt;
        if (!sides[side]) {
            return ScriptFailure{
                "insets needs four whole numbers of pixels from 0 to 2000: insets TOP RIGHT "
                "BOTTOM LEFT"};
        }
    }
    const auto pixels = [&](std::size_t side) { return static_cast<float>(*sides[side]); };
    engine_.set_safe_insets({pixels(0), pixels(1), pixels(2), pixels(3)});
    step();
    return std::nullopt;
}

// Scrolls the shown pages that are taller than the window by DY points, as a drag up or down by
// that much would (a negative DY shows what lies below), and runs a frame.
std::optional<ScriptFailure> ScriptRun::scroll(const std::vector<std::string>& words) {
    const std::optional<std::int64_t> points =
        words.size() == 2 ? parse_integer(words[1], -100000, 100000) : std::nullopt;
    if (!points) {
        return ScriptFailure{
            "scroll needs a whole number of points from -100000 to 100000: "
            "scroll DY"};
    }
    engine_.scroll_canvases(static_cast<float>(*points) * engine_.ui_scale());
    step();
    return std::nullopt;
}

// The rectangle of the widget on the shown object NAME, in screen pixels: "rect NAME X Y W H".
std::optional<ScriptFailure> ScriptRun::rect(const std::vector<std::string>& words) {
    if (words.size() != 2) {
        return ScriptFailure{"rect needs one object name: rect NAME"};
    }
    auto found = shown_widget<engine::Widget>(engine_, words[1], "widget");
    if (auto* failure = std::get_if<ScriptFailure>(&found)) {
        return *failure;
    }
    const engine::Rect rect = std::get<engine::Widget*>(found)->screen_rect(engine_.screen_size());
    const auto pixels = [](float value) { return static_cast<int>(std::lround(value)); };
    out_ << "rect " << words[1] << ' ' << pixels(rect.position.x) << ' ' << pixels(rect.position.y)
         << ' ' << pixels(rect.size.x) << ' ' << pixels(rect.size.y) << '\n';
    return std::nullopt;
}

// A key press, handled on the next frame as a backend would deliver it. A key that queues a tap
// (Enter or Space at the board cursor) also runs the frame that handles the tap.
std::optional<ScriptFailure> ScriptRun::key(const std::vector<std::string>& words) {
    static constexpr std::pair<std::string_view, engine::Key> kKeys[] = {
        {"escape", engine::Key::Escape}, {"tab", engine::Key::Tab},     {"left", engine::Key::Left},
        {"right", engine::Key::Right},   {"up", engine::Key::Up},       {"down", engine::Key::Down},
        {"enter", engine::Key::Enter},   {"space", engine::Key::Space}, {"t", engine::Key::T},
        {"h", engine::Key::H},
    };
    for (const auto& [name, key] : kKeys) {
        if (words.size() == 2 && words[1] == name) {
            engine_.key_pressed(key);
            step_input_frame();
            if (engine_.tap_pending()) {
                step_input_frame();
            }
            return std::nullopt;
        }
    }
    return ScriptFailure{"key needs one of: escape tab left right up down enter space t h"};
}

// Moves a slider as a person would: pressed on its handle, dragged to where the value lies,
// released there; three frames.
std::optional<ScriptFailure> ScriptRun::slider(const std::vector<std::string>& words) {
    std::optional<float> value;
    if (words.size() == 3) {
        char* end = nullptr;
        const float parsed = std::strtof(words[2].c_str(), &end);
        if (end != words[2].c_str() && *end == '\0' && std::isfinite(parsed)) {
            value = parsed;
        }
    }
    if (!value) {
        return ScriptFailure{"slider needs an object name and a number: slider NAME VALUE"};
    }
    auto found = shown_widget<engine::Slider>(engine_, words[1], "slider");
    if (auto* failure = std::get_if<ScriptFailure>(&found)) {
        return *failure;
    }
    const engine::Slider& slider = *std::get<engine::Slider*>(found);
    if (*value < std::min(slider.min, slider.max) || *value > std::max(slider.min, slider.max)) {
        return ScriptFailure{"the slider runs from " + engine::decimal_text(slider.min) + " to " +
                             engine::decimal_text(slider.max)};
    }
    const engine::Rect track = slider.screen_rect(engine_.screen_size());
    auto x_of = [&](float v) {
        const float t =
            slider.max == slider.min ? 0.0f : (v - slider.min) / (slider.max - slider.min);
        // The track's right edge itself lies outside it.
        return std::min(track.position.x + t * track.size.x, track.max().x - 1.0f);
    };
    const float y = track.center().y;
    engine_.pointer().press_at({x_of(slider.value()), y});
    step();
    engine_.pointer().move_to({x_of(*value), y});
    step();
    engine_.pointer().release_at({x_of(*value), y});
    step_input_frame();
    return std::nullopt;
}

std::optional<ScriptFailure> ScriptRun::settle() {
    std::optional<ScriptFailure> error;
    if (!with_controller([&](auto& match) {
            for (int frame = 0; frame <= kSettleFrameLimit; ++frame) {
                if (match.result != MatchResult::None ||
                    (match.is_settled() && match.person_to_move())) {
                    return;
                }
                if (frame == kSettleFrameLimit) {
                    break;
                }
                if (!step()) {
                    // The run ended (the window closed, its frame limit): the script's runner
                    // says why.
                    return;
                }
            }
            error = ScriptFailure{
                "settle gave up after " + std::to_string(kSettleFrameLimit) + " frames", 1};
        })) {
        return ScriptFailure{"settle needs a board scene; start one with 'scene NAME'"};
    }
    return error;
}

namespace {

const char* result_word(MatchResult result) {
    switch (result) {
        case MatchResult::White:
            return "white";
        case MatchResult::Black:
            return "black";
        case MatchResult::Draw:
            return "draw";
        case MatchResult::None:
            break;
    }
    return "none";
}

const char* why_word(EndReason why) {
    switch (why) {
        case EndReason::Captured:
            return "captured";
        case EndReason::Blocked:
            return "blocked";
        case EndReason::Quiet:
            return "quiet";
        case EndReason::None:
            break;
    }
    return "none";
}

}  // namespace

template <class V>
void ScriptRun::print_match(const MatchController<V>& match) {
    out_ << "board " << Position<V>::format(match.board(), match.is_white_turn ? -1 : 1) << '\n';
    out_ << "value " << match.value << '\n';
    out_ << "result " << result_word(match.result) << '\n';
    out_ << "why " << why_word(match.why) << '\n';
    out_ << "shown";
    for (const engine::GameObject* screen : match.shown_result_screens()) {
        out_ << ' ' << screen->name();
    }
    out_ << '\n';
    out_ << "moves";
    for (const std::string& line : match.move_list()) {
        out_ << ' ' << line;
    }
    out_ << '\n';
}

// The match's lines in a board scene, then the scene, the settings, the shown buttons and the
// status line's text as shown.
std::optional<ScriptFailure> ScriptRun::print() {
    engine::Engine& engine = engine_;
    if (engine.current_scene().empty()) {
        return ScriptFailure{"print needs a scene; start one with 'scene NAME'"};
    }
    with_controller([&](const auto& match) { print_match(match); });
    out_ << "scene " << engine.current_scene() << '\n';
    if (const GlobalControlScript* settings = GlobalControlScript::Instance.get()) {
        out_ << "settings difficulty=" << settings->difficulty
             << " volume=" << engine::decimal_text(settings->volume)
             << " beads_12_or_15=" << settings->beads_12_or_15
             << " face_to_face=" << (settings->face_to_face ? 1 : 0) << '\n';
        out_ << "expert " << (settings->expert ? 1 : 0) << '\n';
    }
    out_ << "language " << engine::current_language() << '\n';
    out_ << "buttons";
    engine.for_each_object([&](engine::GameObject& object) {
        if (object.active_in_hierarchy() && object.get_component<engine::Button>() != nullptr) {
            out_ << ' ' << object.name();
        }
        return true;
    });
    out_ << '\n';
    const std::optional<std::string_view> status = shown_status_text(engine);
    out_ << "status " << (status ? *status : std::string_view("none")) << '\n';
    return std::nullopt;
}

// Chooses the language that the pages are drawn in, for the rest of the run; the script's own
// output stays English.
namespace {

// The frames that `tables wait` steps at most: over five minutes at 60 frames a second.
constexpr int kTablesWaitFrameLimit = 20000;

// True once the tables of the match's variant are whole.
template <class V>
bool tables_ready_for(const MatchController<V>&) {
    return tables::ready_tables<V>() != nullptr;
}

}  // namespace

// "on" lets the game build its endgame tables as a run without a script does, once a match with
// the Expert begins (on a thread, or a slice a frame in a page); "slices" builds them a slice a
// frame in every backend; "off" builds none. "wait" steps frames until the shown match's
// variant has its tables.
std::optional<ScriptFailure> ScriptRun::tables_line(const std::vector<std::string>& words) {
    const std::string usage = "tables needs one of on, slices, off, wait";
    if (words.size() != 2) {
        return ScriptFailure{usage};
    }
    const std::string& what = words[1];
    if (what == "on" || what == "slices" || what == "off") {
        tables::set_game_tables_build(what == "on"       ? tables::GameTablesBuild::OnAThread
                                      : what == "slices" ? tables::GameTablesBuild::InSlices
                                                         : tables::GameTablesBuild::Off);
        return std::nullopt;
    }
    if (what != "wait") {
        return ScriptFailure{usage};
    }
    std::optional<ScriptFailure> error;
    if (!with_controller([&](auto& match) {
            for (int frame = 0; frame < kTablesWaitFrameLimit; ++frame) {
                if (tables_ready_for(match) || !step()) {
                    return;
                }
            }
            error = ScriptFailure{
                "tables wait gave up after " + std::to_string(kTablesWaitFrameLimit) + " frames",
                1};
        })) {
        return ScriptFailure{"tables wait needs a board scene; start one with 'scene NAME'"};
    }
    return error;
}

std::optional<ScriptFailure> ScriptRun::language(const std::vector<std::string>& words) {
    if (words.size() != 2 || !engine::is_language_code(words[1]) ||
        !engine::set_language(words[1])) {
        return ScriptFailure{"language needs one of " + engine::language_codes()};
    }
    return std::nullopt;
}

// The Expert's suggestion for the person to move, worked out at once and marked on the board as
// the Hint button's would be: "hint FX,FZ-TX,TZ", or "hint none" when no person is to move.
std::optional<ScriptFailure> ScriptRun::hint(const std::vector<std::string>& words) {
    if (words.size() != 1) {
        return ScriptFailure{"hint takes no arguments"};
    }
    std::optional<std::string> text;
    if (!with_controller([&](auto& match) {
            if (const auto move = match.hint_now()) {
                text = std::to_string(move->from_x) + "," + std::to_string(move->from_z) + "-" +
                       std::to_string(move->to_x) + "," + std::to_string(move->to_z);
            }
        })) {
        return ScriptFailure{"hint needs a board scene; start one with 'scene NAME'"};
    }
    out_ << "hint " << (text ? *text : std::string("none")) << '\n';
    return std::nullopt;
}

ScriptSession::ScriptSession(std::ostream& out, engine::Backend* backend)
    : run_(std::make_unique<ScriptRun>(out, backend)) {}

ScriptSession::~ScriptSession() = default;

bool ScriptSession::quit_requested() const {
    return run_->quit_requested();
}

bool ScriptSession::run_ended() const {
    return run_->run_ended();
}

std::optional<ScriptFailure> ScriptSession::run_line(std::string_view line) {
    std::istringstream split{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    if (words.empty() || words.front().front() == '#') {
        return std::nullopt;
    }
    return run_->run_line(words);
}

// Step 1. Read the next line: the end of the input ends the script; a line too long, or a
//         read that fails, is bad input.
// Step 2. Run it. A run that ended meanwhile (the window closed, its frame limit, a signal) is
//         why the script stops, whatever the line says: the report of the end says why.
// Step 3. Otherwise a line that failed stops the script with its message.
int run_script(std::istream& in, const std::string& source, std::ostream& out, std::ostream& err,
               engine::Backend* backend, const RunEndReport& why_ended) {
    ScriptSession session(out, backend);
    const std::string name = printable_excerpt(source, kPathExcerptLimit);
    LineReader lines(in);
    std::string line;
    while (!session.quit_requested()) {
        // Step 1.
        const LineStatus status = lines.next(line);
        if (status == LineStatus::End) {
            break;
        }
        const std::string where = name + " line " + std::to_string(lines.number()) + ": ";
        if (status == LineStatus::TooLong) {
            err << "alquerque: " << where << too_long_message(lines) << '\n';
            return kExitBadInput;
        }
        if (status == LineStatus::Unreadable) {
            err << "alquerque: cannot read " << name << " at line " << lines.number() << '\n';
            return kExitBadInput;
        }
        // Step 2.
        std::optional<ScriptFailure> failure = session.run_line(line);
        if (session.run_ended()) {
            const ScriptFailure end = why_ended ? why_ended() : ScriptFailure{"the run ended", 1};
            err << "alquerque: " << where << "the run ended: " << end.message << '\n';
            return end.exit_code;
        }
        // Step 3.
        if (failure) {
            err << "alquerque: " << where << failure->message << '\n';
            return failure->exit_code;
        }
        // A program that reads the lines as the run goes sees each command's at once.
        out.flush();
    }
    return kExitOk;
}

}  // namespace alq::app

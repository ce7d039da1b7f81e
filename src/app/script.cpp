// script.cpp: the script runner: a headless run of the game driven line by line.
#include "app/script.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "app/arguments.hpp"
#include "app/cli.hpp"
#include "match/match_controller.hpp"
#include "platform/engine.hpp"
#include "platform/headless/backend.hpp"
#include "platform/random.hpp"
#include "rules/notation.hpp"
#include "scenes/board_scenes.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq::app {

namespace {

// The longest a `settle` waits.
constexpr int kSettleFrameLimit = 3000;
// The most frames one `frames` line may ask for.
constexpr std::int64_t kMaxFrames = 1'000'000;
// The scene that only holds the run's settings object, for a run that starts on a board.
constexpr std::string_view kSettingsScene = "ScriptSettings";

// At most 40 printable characters of user text, for messages.
std::string printable_excerpt(std::string_view text) {
    std::string excerpt;
    for (char c : text.substr(0, 40)) {
        excerpt += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text.size() > 40 ? excerpt + "..." : excerpt;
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

// The match controller of the loaded board scene, of either variant.
using Controller = std::variant<std::monostate, engine::Ref<MatchController<Game12>>,
                                engine::Ref<MatchController<Game15>>>;

// One script run: the headless backend with the scenes registered, and the board scene's
// controller once one is loaded.
class ScriptRun {
public:
    explicit ScriptRun(std::ostream& out) : out_(out), log_(out) {
        backend_.engine().set_log(&log_);
        register_board_scenes(backend_.engine());
        // A Canvas whose child 3 has a child 2 gives the settings their slider path (without a
        // slider), so that a run started on a board does not log a missing path.
        backend_.engine().register_scene(std::string(kSettingsScene), [](engine::Engine& e) {
            e.create_object("Settings").add_component<GlobalControlScript>();
            engine::GameObject& canvas = e.create_object("Canvas");
            for (int c = 0; c < 4; ++c) {
                engine::GameObject& page = canvas.add_child("Page" + std::to_string(c));
                for (int k = 0; c == 3 && k < 3; ++k) {
                    page.add_child("Item" + std::to_string(k));
                }
            }
        });
    }

    std::optional<ScriptFailure> run_line(const std::vector<std::string>& words);

private:
    std::optional<ScriptFailure> scene(const std::vector<std::string>& words);
    std::optional<ScriptFailure> cell(const std::vector<std::string>& words);
    std::optional<ScriptFailure> tap(const std::vector<std::string>& words);
    std::optional<ScriptFailure> frames(const std::vector<std::string>& words);
    std::optional<ScriptFailure> seed(const std::vector<std::string>& words);
    std::optional<ScriptFailure> settle();
    std::optional<ScriptFailure> print();

    template <class V>
    std::optional<ScriptFailure> tap_cell(MatchController<V>& match, std::int32_t x, std::int32_t z);
    template <class V>
    void print_match(const MatchController<V>& match);

    // Runs `visit(controller)` on the live controller; false when no board scene is loaded.
    template <class Visit>
    bool with_controller(Visit&& visit);

    std::ostream& out_;
    PrefixedLog log_;
    engine::headless::HeadlessBackend backend_;
    Controller controller_;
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
    return std::visit(
        [&](auto& held) {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                return false;
            } else {
                auto* match = held.get();
                if (match == nullptr) {
                    return false;
                }
                visit(*match);
                return true;
            }
        },
        controller_);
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
    if (command == "settle" || command == "print") {
        if (words.size() != 1) {
            return ScriptFailure{command + " takes no arguments"};
        }
        return command == "settle" ? settle() : print();
    }
    return ScriptFailure{"unknown command '" + printable_excerpt(command) + "'"};
}

// Step 1. Read the options.
// Step 2. The run's settings object wakes and starts once, in a scene of its own.
// Step 3. The settings take the line's values, and the board scene loads and runs its first
//         frame, in which the match is laid out.
std::optional<ScriptFailure> ScriptRun::scene(const std::vector<std::string>& words) {
    if (words.size() < 2) {
        return ScriptFailure{"scene needs a scene name"};
    }
    const std::string& name = words[1];
    if (name != "_SCENE_" && name != "_SCENE_Face_To_Face" && name != "Bead_15" &&
        name != "Bead_15_Face_To_Face") {
        return ScriptFailure{"unknown scene '" + printable_excerpt(name) + "'"};
    }
    bool face_to_face = false;
    std::int32_t difficulty = 1;
    std::vector<std::string> seen;
    for (std::size_t w = 2; w < words.size(); ++w) {
        const std::size_t equals = words[w].find('=');
        const std::string key = words[w].substr(0, equals);
        const std::string text = equals == std::string::npos ? "" : words[w].substr(equals + 1);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return ScriptFailure{"'" + printable_excerpt(key) + "' is given twice"};
        }
        seen.push_back(key);
        if (key == "face_to_face" && (text == "0" || text == "1")) {
            face_to_face = text == "1";
        } else if (key == "difficulty" && parse_integer(text, 0, 3)) {
            difficulty = static_cast<std::int32_t>(*parse_integer(text, 0, 3));
        } else {
            return ScriptFailure{"bad scene option '" + printable_excerpt(words[w]) +
                               "' (face_to_face=0|1, difficulty=0..3)"};
        }
    }
    engine::Engine& engine = backend_.engine();
    if (!GlobalControlScript::Instance) {
        engine.load_scene_now(kSettingsScene);
        backend_.step();
    }
    GlobalControlScript& settings = *GlobalControlScript::Instance;
    settings.face_to_face = face_to_face;
    settings.difficulty = difficulty;
    engine.load_scene_now(name);
    backend_.step();
    if (auto match12 = find_controller<Game12>(engine)) {
        controller_ = match12;
    } else {
        controller_ = find_controller<Game15>(engine);
    }
    return std::nullopt;
}

template <class V>
std::optional<ScriptFailure> ScriptRun::tap_cell(MatchController<V>& match, std::int32_t x,
                                               std::int32_t z) {
    if (!V::is_point(x, z)) {
        return ScriptFailure{"(" + std::to_string(x) + ", " + std::to_string(z) +
                           ") is no board point"};
    }
    for (const auto& edge : match.edges) {
        const engine::GameObject* point = edge.get();
        if (point == nullptr) {
            continue;
        }
        const glm::vec3 at = point->position();
        if (MatchController<V>::get_index_from_position(at.x, at.z) == CellIndex{x, z}) {
            std::optional<glm::vec2> screen = backend_.screen_point_of(at);
            if (!screen) {
                return ScriptFailure{"the point is not in view", 1};
            }
            backend_.tap(*screen);
            backend_.step();
            return std::nullopt;
        }
    }
    return ScriptFailure{"the scene has no point at that cell", 1};
}

std::optional<ScriptFailure> ScriptRun::cell(const std::vector<std::string>& words) {
    std::optional<std::int64_t> x = words.size() == 3 ? parse_integer(words[1], 0, 99) : std::nullopt;
    std::optional<std::int64_t> z = words.size() == 3 ? parse_integer(words[2], 0, 99) : std::nullopt;
    if (!x || !z) {
        return ScriptFailure{"cell needs two whole numbers: cell X Z"};
    }
    std::optional<ScriptFailure> error;
    if (!with_controller([&](auto& match) {
            error = tap_cell(match, static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*z));
        })) {
        return ScriptFailure{"cell needs a board scene; start one with 'scene NAME'"};
    }
    return error;
}

std::optional<ScriptFailure> ScriptRun::tap(const std::vector<std::string>& words) {
    const glm::vec2 screen = backend_.engine().screen_size();
    std::optional<std::int64_t> px =
        words.size() == 3 ? parse_integer(words[1], 0, static_cast<std::int64_t>(screen.x) - 1)
                          : std::nullopt;
    std::optional<std::int64_t> py =
        words.size() == 3 ? parse_integer(words[2], 0, static_cast<std::int64_t>(screen.y) - 1)
                          : std::nullopt;
    if (!px || !py) {
        return ScriptFailure{"tap needs a pixel of the " + std::to_string(static_cast<int>(screen.x)) +
                           "x" + std::to_string(static_cast<int>(screen.y)) +
                           " screen: tap PX PY"};
    }
    backend_.tap({static_cast<float>(*px), static_cast<float>(*py)});
    backend_.step();
    return std::nullopt;
}

std::optional<ScriptFailure> ScriptRun::frames(const std::vector<std::string>& words) {
    std::optional<std::int64_t> count =
        words.size() == 2 ? parse_integer(words[1], 0, kMaxFrames) : std::nullopt;
    if (!count) {
        return ScriptFailure{"frames needs a whole number from 0 to " + std::to_string(kMaxFrames)};
    }
    backend_.step_frames(static_cast<int>(*count));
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
    backend_.engine().set_random_factory([seeds]() -> std::unique_ptr<engine::RandomSource> {
        const auto next_seed = static_cast<std::uint64_t>(seeds->next() * 9007199254740992.0);
        return std::make_unique<engine::SeededRandom>(next_seed);
    });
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
                backend_.step();
            }
            error = ScriptFailure{"settle gave up after " + std::to_string(kSettleFrameLimit) +
                                    " frames",
                                1};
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
    out_ << "board " << Position<V>::format(match, match.is_white_turn ? -1 : 1) << '\n';
    out_ << "value " << match.value << '\n';
    out_ << "result " << result_word(match.result) << '\n';
    out_ << "why " << why_word(match.why) << '\n';
    out_ << "shown";
    for (const engine::GameObject* screen : match.shown_result_screens()) {
        out_ << ' ' << screen->name();
    }
    out_ << '\n';
}

std::optional<ScriptFailure> ScriptRun::print() {
    if (!with_controller([&](const auto& match) { print_match(match); })) {
        return ScriptFailure{"print needs a board scene; start one with 'scene NAME'"};
    }
    return std::nullopt;
}


ScriptSession::ScriptSession(std::ostream& out) : run_(std::make_unique<ScriptRun>(out)) {}

ScriptSession::~ScriptSession() = default;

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

int run_script(std::istream& in, const std::string& source, std::ostream& out, std::ostream& err) {
    ScriptSession session(out);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (std::optional<ScriptFailure> failure = session.run_line(line)) {
            err << "alquerque: " << printable_excerpt(source) << " line " << number << ": "
                << failure->message << '\n';
            return failure->exit_code;
        }
    }
    return kExitOk;
}

}  // namespace alq::app

// script.hpp: `alquerque script FILE`, which replays a run without a window. A script is read
// line by line; blank lines and lines starting with '#' are skipped:
//
//   scene NAME [face_to_face=0|1] [difficulty=N]   start a run in the scene NAME
//   seed N                                          seed every random source from N
//   cell X Z                                        release the pointer over the point (X, Z)
//   tap PX PY                                       release the pointer at pixel (PX, PY)
//   frames N                                        step N frames of 1/60 s
//   settle                                          step until a person is to move and nothing
//                                                   glides, or the match has ended
//   click NAME                                      press the button on the shown object NAME
//   slider NAME VALUE                               move the slider on the shown object NAME
//   key NAME                                        press a key (escape, tab, arrows, enter...)
//   where NAME | where cell X Z                     print where a person would tap it
//   screen W H [SCALE]                              the headless screen's size in pixels,
//                                                   and its pixels per point (default 1)
//   insets T R B L                                  the screen's safe insets in pixels (a
//                                                   notch, a home indicator)
//   scroll DY                                       scroll the pages taller than the screen
//                                                   by DY points, as a drag would
//   rect NAME                                       print the shown widget's rect in pixels
//   print                                           board, value, result, why, shown (in a
//                                                   board scene), scene, settings, buttons
//
// "scene Menu" starts a run as the application does. A board scene's name gives its variant,
// which the settings keep as the menu does, and its mode (a "_Face_To_Face" scene is played
// face to face) unless face_to_face says otherwise. A script ends where the game quits. Every
// debug-log line is printed as it happens, prefixed "log: ". A malformed line, or one longer
// than 64 KiB, gets a message naming its line number and exit code 2.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class Backend;
}

namespace alq::app {

// Why a script line could not run: the message, and the exit code it earns (2 for a malformed
// line, 1 for one that could not be carried out).
struct ScriptFailure {
    std::string message;
    int exit_code = 2;
};

class ScriptRun;

// One run driven a line at a time; its output (printed lines and the debug log) goes to `out`.
// It runs on the backend given, which must outlive it and whose engine it sets up (scenes,
// log), or on a headless backend of its own. Pointer input is put on the engine's pointer
// before each frame, so that every backend sees the same taps.
class ScriptSession {
public:
    explicit ScriptSession(std::ostream& out, engine::Backend* backend = nullptr);
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;
    ~ScriptSession();

    // Runs one line of the script language; blank and '#' lines do nothing.
    std::optional<ScriptFailure> run_line(std::string_view line);
    // True once the game has asked to quit (the menu's or a pause menu's quit): a script ends
    // there.
    bool quit_requested() const;
    // True once the backend's run is over (its window closed, its frame limit, a signal)
    // although the game did not ask to quit.
    bool run_ended() const;

private:
    std::unique_ptr<ScriptRun> run_;
};

// Says why a backend's run ended before the script did: the message and the exit code of
// that end.
using RunEndReport = std::function<ScriptFailure()>;

// Runs the script read from `in` on `backend` (headless when null); `source` names it in
// messages. Returns the exit code: 0 when every line ran or the game quit, 2 for a malformed
// line (or one longer than kLongestLine, or input that cannot be read), 1 when a line could not
// be carried out (a `settle` that never settles). When the backend's run ends first, one line
// says at which line and why (`why_ended`'s message) and the exit code is that end's.
int run_script(std::istream& in, const std::string& source, std::ostream& out, std::ostream& err,
               engine::Backend* backend = nullptr, const RunEndReport& why_ended = {});

}  // namespace alq::app

// synth.hpp: a small additive synthesiser and sequencer for the game's music and jingles.
//
// A score is written as lines of tokens, one token per note or chord: `PITCHES/BEATS`, where
// PITCHES is a note name with octave (`C4`, `F#3`, `Bb2`), several joined by `+` for a chord,
// or `-` for a rest, and BEATS a decimal number of beats. Middle C is `C4`; A4 is 440 Hz.
//
//   sounds::Score score(80.0, 4);
//   score.melody("A4/1 B4/0.5 D5/2.5", sounds::marimba(), 0.9);
//   std::vector<std::int16_t> pcm = score.master({});
//
// Everything is deterministic: the same score gives the same samples on every run.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 22050;

// One sine component of a note: its frequency as a multiple of the note's, its level, and how
// fast it fades (an exponential rate per second).
struct Partial {
    double ratio;
    double level;
    double decay_per_second;
};

// A timbre: the partials, a raised-cosine attack and, after the note's end, a raised-cosine
// release, so that no note starts or stops with a click.
struct Instrument {
    std::vector<Partial> partials;
    double attack_seconds;
    double release_seconds;
};

// The stock timbres: a soft wooden bar, a mellow electric piano, a slow pad, a round bass.
Instrument marimba();
Instrument electric_piano();
Instrument pad();
Instrument bass();

// One token of a line: where it starts and how long it lasts, in beats, and its pitches as
// MIDI note numbers (none for a rest).
struct Event {
    double beat;
    double beats;
    std::vector<int> pitches;
};

// Parses a line of tokens; throws std::invalid_argument naming a malformed token.
std::vector<Event> parse_line(std::string_view line);

// How a chord line is played under the melody.
enum class Accompaniment {
    // Bass and upper notes held for the chord's length.
    Held,
    // Bass on each bar's first beat, the upper notes together on every other beat.
    Waltz,
    // Bass on each bar's first beat, the upper notes one at a time in eighths, up and down.
    Arpeggio,
};

// How a finished mix becomes the file's samples.
struct Mastering {
    // Silence after the last note ends, for its release and the room to ring out.
    double tail_seconds = 2.5;
    // The last this-many seconds fade to silence.
    double fade_out_seconds = 1.5;
    double fade_in_seconds = 0.02;
    // The level of the loudest sample.
    double peak_dbfs = -6.0;
    // The share of the small room's echo in the mix.
    double reverb_mix = 0.2;
};

// A piece being written: notes are mixed in as lines are added; master() finishes it.
class Score {
public:
    Score(double beats_per_minute, int beats_per_bar);

    // Plays each token of the line as written, downbeats slightly stronger.
    void melody(std::string_view line, const Instrument& instrument, double level);
    // Plays each chord token in the given manner: its lowest pitch on `bass_instrument`, the
    // rest on `upper_instrument`.
    void chords(std::string_view line, Accompaniment style, const Instrument& upper_instrument,
                const Instrument& bass_instrument, double level);

    // The finished piece: mix, room, level, fades, 16-bit samples.
    std::vector<std::int16_t> master(const Mastering& mastering) const;

private:
    double seconds(double beats) const { return beats * seconds_per_beat_; }
    void play(const Instrument& instrument, double start_beat, double beats, int pitch,
              double level);

    double seconds_per_beat_;
    int beats_per_bar_;
    double end_beat_ = 0.0;
    std::vector<double> mix_;
};

}  // namespace sounds

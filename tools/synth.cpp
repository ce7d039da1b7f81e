// synth.cpp: notes as sums of decaying sines, chord patterns, a small room, and mastering.
#include "tools/synth.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace sounds {

namespace {

// Partials at or above this share of the sample rate are left out, so nothing folds back.
constexpr double kHighestPartialShare = 0.45;

// Semitones above C of the note letters A to G.
constexpr std::array<int, 7> kLetterSemitones{9, 11, 0, 2, 4, 5, 7};

// Rises from 0 to 1 along half a cosine as `x` goes from 0 to 1.
double raised_cosine(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

double frequency_of(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

[[noreturn]] void reject(std::string_view token, std::string_view why) {
    throw std::invalid_argument("bad note token \"" + std::string(token) +
                                "\": " + std::string(why));
}

// "F#3" -> 54; the whole of `name` must be one note.
int parse_pitch(std::string_view name, std::string_view token) {
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        reject(token, "a note starts with a letter A to G");
    }
    int semitone = kLetterSemitones[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    if (error != std::errc{} || end != name.data() + name.size() || octave < 0 || octave > 8) {
        reject(token, "a note ends with its octave, 0 to 8");
    }
    return 12 * (octave + 1) + semitone;
}

// A Schroeder room: four damped feedback combs in parallel, then two all-pass stages. The delays
// (in samples at 22050 Hz) are mutually prime so that the echoes do not pile up.
std::vector<double> room(const std::vector<double>& dry) {
    constexpr std::array<std::size_t, 4> kCombDelays{557, 593, 641, 677};
    constexpr std::array<std::size_t, 2> kAllPassDelays{225, 341};
    constexpr double kFeedback = 0.8;
    constexpr double kDamping = 0.3;
    constexpr double kAllPassGain = 0.5;

    std::vector<double> wet(dry.size(), 0.0);
    for (const std::size_t delay : kCombDelays) {
        std::vector<double> line(delay, 0.0);
        double damped = 0.0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            double& slot = line[i % delay];
            const double echo = slot;
            damped = echo * (1.0 - kDamping) + damped * kDamping;
            slot = dry[i] + damped * kFeedback;
            wet[i] += echo;
        }
    }
    for (const std::size_t delay : kAllPassDelays) {
        std::vector<double> line(delay, 0.0);
        for (std::size_t i = 0; i < wet.size(); ++i) {
            double& slot = line[i % delay];
            const double input = wet[i];
            wet[i] = slot - input;
            slot = input + slot * kAllPassGain;
        }
    }
    return wet;
}

double rms(const std::vector<double>& samples) {
    double sum = 0.0;
    for (const double sample : samples) {
        sum += sample * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace

Instrument marimba() {
    return Instrument{{{1.0, 1.0, 2.2}, {3.98, 0.22, 9.0}, {9.9, 0.05, 22.0}}, 0.004, 0.15};
}

Instrument electric_piano() {
    return Instrument{{{1.0, 1.0, 0.9},
                       {1.0015, 0.35, 1.0},
                       {2.0, 0.25, 1.8},
                       {3.0, 0.07, 3.5},
                       {7.0, 0.03, 14.0}},
                      0.006,
                      0.2};
}

Instrument pad() {
    return Instrument{
        {{1.0, 1.0, 0.12}, {1.003, 0.6, 0.12}, {2.0, 0.18, 0.3}, {3.0, 0.05, 0.6}}, 0.45, 0.8};
}

Instrument bass() {
    return Instrument{{{1.0, 1.0, 0.8}, {2.0, 0.3, 2.0}, {3.0, 0.08, 4.0}}, 0.01, 0.25};
}

std::vector<Event> parse_line(std::string_view line) {
    std::vector<Event> events;
    double beat = 0.0;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\n') {
            ++at;
            continue;
        }
        const std::size_t token_end = std::min(line.find_first_of(" \n", at), line.size());
        const std::string_view token = line.substr(at, token_end - at);
        at = token_end;

        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) {
            reject(token, "a token is PITCHES/BEATS");
        }
        double beats = 0.0;
        const std::string_view length = token.substr(slash + 1);
        const auto [end, error] =
            std::from_chars(length.data(), length.data() + length.size(), beats);
        if (error != std::errc{} || end != length.data() + length.size() || !(beats > 0.0)) {
            reject(token, "the length is a positive number of beats");
        }
        Event event{beat, beats, {}};
        const std::string_view pitches = token.substr(0, slash);
        if (pitches != "-") {
            std::size_t from = 0;
            while (from <= pitches.size()) {
                const std::size_t plus = std::min(pitches.find('+', from), pitches.size());
                event.pitches.push_back(parse_pitch(pitches.substr(from, plus - from), token));
                from = plus + 1;
            }
        }
        events.push_back(std::move(event));
        beat += beats;
    }
    return events;
}

Score::Score(double beats_per_minute, int beats_per_bar)
    : seconds_per_beat_(60.0 / beats_per_minute), beats_per_bar_(beats_per_bar) {}

// Adds one note to the mix:
//   1. the envelope: raised-cosine attack, then after the note's length a raised-cosine release;
//   2. each partial below the highest allowed frequency, as a sine turned by a fixed rotation
//      per sample and faded by a fixed factor per sample.
void Score::play(const Instrument& instrument, double start_beat, double beats, int pitch,
                 double level) {
    const double length = seconds(beats);
    const auto first = static_cast<std::size_t>(std::lround(seconds(start_beat) * kSampleRate));
    const auto count =
        static_cast<std::size_t>(std::ceil((length + instrument.release_seconds) * kSampleRate));
    if (mix_.size() < first + count) {
        mix_.resize(first + count, 0.0);
    }
    end_beat_ = std::max(end_beat_, start_beat + beats);

    // 1. Envelope.
    std::vector<double> envelope(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        envelope[i] = raised_cosine(t / instrument.attack_seconds) *
                      (1.0 - raised_cosine((t - length) / instrument.release_seconds));
    }

    // 2. Partials.
    const double frequency = frequency_of(pitch);
    for (const Partial& partial : instrument.partials) {
        const double hertz = frequency * partial.ratio;
        if (hertz >= kHighestPartialShare * kSampleRate) {
            continue;
        }
        const double step = 2.0 * std::numbers::pi * hertz / kSampleRate;
        const double turn_cos = std::cos(step);
        const double turn_sin = std::sin(step);
        const double fade = std::exp(-partial.decay_per_second / kSampleRate);
        double cosine = 1.0;
        double sine = 0.0;
        double amplitude = level * partial.level;
        for (std::size_t i = 0; i < count; ++i) {
            mix_[first + i] += amplitude * envelope[i] * sine;
            const double next_cosine = cosine * turn_cos - sine * turn_sin;
            sine = sine * turn_cos + cosine * turn_sin;
            cosine = next_cosine;
            amplitude *= fade;
        }
    }
}

void Score::melody(std::string_view line, const Instrument& instrument, double level) {
    for (const Event& event : parse_line(line)) {
        const double in_bar = std::fmod(event.beat, beats_per_bar_);
        const double accent = in_bar == 0.0 ? 1.0 : (in_bar == std::floor(in_bar) ? 0.9 : 0.8);
        for (const int pitch : event.pitches) {
            play(instrument, event.beat, event.beats, pitch, level * accent);
        }
    }
}

// Each chord token's lowest pitch is its bass, the others its upper notes. The bass sounds at
// the chord's start and again at each bar line inside it; the upper notes follow the style.
void Score::chords(std::string_view line, Accompaniment style, const Instrument& upper_instrument,
                   const Instrument& bass_instrument, double level) {
    constexpr double kUpperShare = 0.55;
    for (const Event& event : parse_line(line)) {
        if (event.pitches.empty()) {
            continue;
        }
        const int bass_pitch = *std::min_element(event.pitches.begin(), event.pitches.end());
        std::vector<int> upper;
        for (const int pitch : event.pitches) {
            if (pitch != bass_pitch) {
                upper.push_back(pitch);
            }
        }
        std::sort(upper.begin(), upper.end());
        const double end = event.beat + event.beats;

        if (style == Accompaniment::Held) {
            play(bass_instrument, event.beat, event.beats, bass_pitch, level);
            for (const int pitch : upper) {
                play(upper_instrument, event.beat, event.beats, pitch, level * kUpperShare);
            }
            continue;
        }
        // The bass, at the start and at each bar line, held to the next bar line.
        for (double beat = event.beat; beat < end;) {
            const double next_bar = (std::floor(beat / beats_per_bar_) + 1.0) * beats_per_bar_;
            const double until = std::min(next_bar, end);
            play(bass_instrument, beat, until - beat, bass_pitch, level);
            beat = until;
        }
        if (upper.empty()) {
            continue;
        }
        if (style == Accompaniment::Waltz) {
            for (double beat = event.beat; beat < end; beat += 1.0) {
                if (std::fmod(beat, beats_per_bar_) != 0.0) {
                    for (const int pitch : upper) {
                        play(upper_instrument, beat, 0.8, pitch, level * kUpperShare);
                    }
                }
            }
        } else {
            // Up and down the upper notes: 0, 1, ..., n-1, n-2, ..., 1, then again.
            const std::size_t period = upper.size() > 1 ? 2 * upper.size() - 2 : 1;
            std::size_t step = 0;
            for (double beat = event.beat; beat < end; beat += 0.5, ++step) {
                const std::size_t phase = step % period;
                const std::size_t index = phase < upper.size() ? phase : period - phase;
                play(upper_instrument, beat, 1.0, upper[index], level * kUpperShare);
            }
        }
    }
}

// Mastering:
//   1. the mix, cut or padded to the last note's end plus the tail;
//   2. the room's echo, brought to the dry mix's loudness and blended in;
//   3. scaled so the loudest sample sits at the peak level;
//   4. the fades at both ends;
//   5. rounded to 16 bits.
std::vector<std::int16_t> Score::master(const Mastering& mastering) const {
    // 1. Length.
    const auto total = static_cast<std::size_t>(
        std::ceil((seconds(end_beat_) + mastering.tail_seconds) * kSampleRate));
    std::vector<double> dry = mix_;
    dry.resize(total, 0.0);

    // 2. Room.
    const std::vector<double> wet = room(dry);
    const double wet_rms = rms(wet);
    const double wet_gain = wet_rms > 0.0 ? rms(dry) / wet_rms : 0.0;
    std::vector<double> mixed(total);
    for (std::size_t i = 0; i < total; ++i) {
        mixed[i] = (1.0 - mastering.reverb_mix) * dry[i] + mastering.reverb_mix * wet_gain * wet[i];
    }

    // 3. Level.
    double peak = 0.0;
    for (const double sample : mixed) {
        peak = std::max(peak, std::abs(sample));
    }
    const double gain = peak > 0.0 ? std::pow(10.0, mastering.peak_dbfs / 20.0) / peak : 0.0;

    // 4 and 5. Fades, then 16 bits.
    std::vector<std::int16_t> pcm(total);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double left = static_cast<double>(total - 1 - i) / kSampleRate;
        const double fades = raised_cosine(t / mastering.fade_in_seconds) *
                             raised_cosine(left / mastering.fade_out_seconds);
        const double value = std::clamp(mixed[i] * gain * fades, -1.0, 1.0);
        pcm[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return pcm;
}

}  // namespace sounds

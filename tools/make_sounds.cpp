// make_sounds.cpp: alq_make_sounds OUTDIR [--report] writes the game's music and result jingles,
// synthesised here, as 16-bit mono WAV files named after the clip catalogue's names.
//
// The three pieces, each ending on its home chord so that the playlist can loop them:
//   music_1  D major pentatonic melody on a wooden bar over held chords, 80 beats a minute, 4/4;
//   music_2  a lilting waltz in F on electric piano, 96 beats a minute, 3/4;
//   music_3  a brighter tune in G over rippling arpeggios, 112 beats a minute, 4/4.
// The jingles: win rises through a C major chord, loss falls softly to A minor, draw rests on an
// open fifth.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/clips.hpp"
#include "tools/synth.hpp"

namespace {

using sounds::Accompaniment;
using sounds::Mastering;
using sounds::Score;

// Sixteen bars: a two-bar call that answers itself, a turn to G in the third phrase, home.
std::vector<std::int16_t> music_1() {
    Score score(80.0, 4);
    score.chords(R"(D3+A3+D4+F#4/4 B2+F#3+B3+D4/4 G2+D3+G3+B3/4 A2+E3+A3+C#4/4
                    D3+A3+D4+F#4/4 B2+F#3+B3+D4/4 G2+D3+G3+B3/4 D3+A3+D4+F#4/4
                    G2+D3+G3+B3/4  D3+A3+D4+F#4/4 E3+G3+B3+E4/4 A2+E3+A3+C#4/4
                    D3+A3+D4+F#4/4 B2+F#3+B3+D4/4 G2+D3+G3+B3/2 A2+E3+A3+C#4/2 D3+A3+D4+F#4/4)",
                 Accompaniment::Held, sounds::pad(), sounds::bass(), 0.32);
    score.melody(R"(F#5/1.5 A5/0.5 B5/1 A5/1  F#5/2 D5/1 E5/1  D5/1.5 E5/0.5 F#5/1 A5/1  E5/3 -/1
                    F#5/1.5 A5/0.5 B5/1 D6/1  B5/2 A5/1 F#5/1  A5/1 B5/0.5 A5/0.5 F#5/1 E5/1  D5/3 -/1
                    B5/1.5 D6/0.5 E6/1 D6/1   A5/2 F#5/1 A5/1  B5/1 A5/1 F#5/1 E5/1  E5/2 F#5/1 A5/1
                    F#5/1.5 A5/0.5 B5/1 A5/1  F#5/2 D5/1 E5/1  F#5/1 E5/1 D5/1 E5/1  D5/4)",
                 sounds::marimba(), 0.9);
    return score.master(Mastering{});
}

// Twenty-four bars of three phrases, each rising from the chord and settling back on F.
std::vector<std::int16_t> music_2() {
    Score score(96.0, 3);
    constexpr std::string_view kF = "F2+A3+C4+F4";
    constexpr std::string_view kBb = "Bb2+Bb3+D4+F4";
    constexpr std::string_view kDm = "D3+A3+D4+F4";
    constexpr std::string_view kGm = "G2+G3+Bb3+D4";
    constexpr std::string_view kC = "C3+G3+C4+E4";
    constexpr std::string_view kAm = "A2+A3+C4+E4";
    std::string chords;
    for (const auto& [chord, bars] : std::vector<std::pair<std::string_view, int>>{
             {kF, 2},  {kBb, 1}, {kF, 1}, {kDm, 1}, {kGm, 1}, {kC, 2}, {kF, 1},
             {kAm, 1}, {kBb, 1}, {kF, 1}, {kGm, 1}, {kC, 1},  {kF, 2}, {kDm, 1},
             {kAm, 1}, {kBb, 1}, {kF, 1}, {kGm, 1}, {kC, 1},  {kF, 2}}) {
        chords += std::string(chord) + "/" + std::to_string(3 * bars) + " ";
    }
    score.chords(chords, Accompaniment::Waltz, sounds::electric_piano(), sounds::bass(), 0.4);
    score.melody(R"(A4/2 C5/1  F5/1.5 E5/0.5 D5/1  D5/2 Bb4/1  C5/3
                    A4/1.5 Bb4/0.5 C5/1  D5/1 Bb4/1 G4/1  A4/1.5 G4/0.5 E4/1  G4/3
                    A4/2 C5/1  E5/1.5 D5/0.5 C5/1  D5/1 F5/1 D5/1  C5/3
                    Bb4/1.5 A4/0.5 G4/1  E4/1 G4/1 C5/1  A4/1.5 G4/0.5 F4/1  F4/3
                    D5/2 F5/1  E5/1.5 D5/0.5 C5/1  D5/1.5 C5/0.5 Bb4/1  A4/3
                    G4/1 A4/1 Bb4/1  C5/1.5 Bb4/0.5 G4/1  A4/1.5 G4/0.5 F4/1  F4/3)",
                 sounds::electric_piano(), 0.85);
    return score.master(Mastering{});
}

// Twenty bars: an opening figure heard twice, a climbing middle, a short coda.
std::vector<std::int16_t> music_3() {
    Score score(112.0, 4);
    score.chords(R"(G2+G3+B3+D4/4 D3+A3+D4+F#4/4 E3+G3+B3+E4/4 C3+G3+C4+E4/4
                    G2+G3+B3+D4/4 D3+A3+D4+F#4/4 C3+G3+C4+E4/4 D3+A3+D4+F#4/4
                    E3+G3+B3+E4/4 C3+G3+C4+E4/4 G2+G3+B3+D4/4 D3+A3+D4+F#4/4
                    E3+G3+B3+E4/4 C3+G3+C4+E4/4 A2+A3+C4+E4/2 D3+A3+D4+F#4/2 G2+G3+B3+D4/4
                    C3+G3+C4+E4/4 D3+A3+D4+F#4/4 G2+G3+B3+D4/8)",
                 Accompaniment::Arpeggio, sounds::marimba(), sounds::bass(), 0.4);
    score.melody(R"(D5/0.5 B4/0.5 G4/0.5 B4/0.5 D5/1 G5/1  F#5/1 E5/0.5 D5/0.5 A4/2
                    B4/0.5 C5/0.5 D5/0.5 E5/0.5 G5/1 E5/1  D5/1.5 C5/0.5 B4/1 A4/1
                    D5/0.5 B4/0.5 G4/0.5 B4/0.5 D5/1 G5/1  A5/1 F#5/0.5 E5/0.5 D5/2
                    E5/0.5 D5/0.5 C5/0.5 E5/0.5 D5/1 B4/1  A4/3 -/1
                    G4/1 B4/1 E5/1.5 D5/0.5  C5/1 E5/1 G5/2
                    F#5/0.5 G5/0.5 F#5/0.5 E5/0.5 D5/2  A4/1 D5/1 F#5/2
                    E5/1 G5/1 B5/1.5 A5/0.5  G5/1 E5/1 C5/2
                    A4/0.5 B4/0.5 C5/1 D5/0.5 E5/0.5 F#5/1  G5/3 -/1
                    E5/0.5 G5/0.5 E5/0.5 C5/0.5 D5/1 E5/1  F#5/0.5 E5/0.5 D5/0.5 A4/0.5 D5/2
                    B4/0.5 D5/0.5 G5/1 D5/1 B4/1  G4/4)",
                 sounds::marimba(), 0.9);
    return score.master(Mastering{});
}

// The jingles are short: a brief tail and fade, so they end within a couple of seconds.
Mastering jingle(double tail_seconds, double peak_dbfs) {
    Mastering mastering;
    mastering.tail_seconds = tail_seconds;
    mastering.fade_out_seconds = 0.5;
    mastering.peak_dbfs = peak_dbfs;
    mastering.reverb_mix = 0.15;
    return mastering;
}

// A quick run up a C major chord to a ringing top C.
std::vector<std::int16_t> win() {
    Score score(120.0, 4);
    score.chords("-/1 C3+E4+G4+C5/2", Accompaniment::Held, sounds::electric_piano(), sounds::bass(),
                 0.5);
    score.melody("G4/0.25 C5/0.25 E5/0.25 G5/0.25 C6/2", sounds::marimba(), 0.9);
    return score.master(jingle(0.5, -5.0));
}

// Four soft notes down to A over a slow A minor chord.
std::vector<std::int16_t> loss() {
    Score score(96.0, 4);
    score.chords("-/1.5 A2+E3+A3+C4/1.5", Accompaniment::Held, sounds::pad(), sounds::bass(), 0.45);
    score.melody("E4/0.5 D4/0.5 C4/0.5 A3/1.5", sounds::electric_piano(), 0.7);
    return score.master(jingle(0.4, -7.0));
}

// D, A, D again over a bare fifth: neither bright nor dark.
std::vector<std::int16_t> draw() {
    Score score(104.0, 4);
    score.chords("D3+A3+D4/2", Accompaniment::Held, sounds::electric_piano(), sounds::bass(), 0.4);
    score.melody("D5/0.5 A4/0.5 D5/1", sounds::marimba(), 0.8);
    return score.master(jingle(0.35, -6.0));
}

// The loudest sample, in dB below full scale.
double peak_dbfs(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (const std::int16_t sample : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -std::numeric_limits<double>::infinity();
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool report = args.size() == 2 && args[1] == "--report";
    if (args.empty() || (args.size() == 2 && !report) || args.size() > 2) {
        std::fprintf(stderr, "usage: alq_make_sounds OUTDIR [--report]\n");
        return 2;
    }
    const std::filesystem::path folder(args[0]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "alq_make_sounds: cannot make %s\n", folder.string().c_str());
        return 1;
    }

    const std::vector<std::pair<std::string_view, std::function<std::vector<std::int16_t>()>>>
        sounds{{engine::kMusicClips[0], music_1}, {engine::kMusicClips[1], music_2},
               {engine::kMusicClips[2], music_3}, {engine::kWinClip, win},
               {engine::kLossClip, loss},         {engine::kDrawClip, draw}};
    try {
        for (const auto& [name, make] : sounds) {
            const std::vector<std::int16_t> pcm = make();
            const std::vector<std::uint8_t> bytes = engine::encode_wav(pcm, 1, sounds::kSampleRate);
            const std::filesystem::path path =
                folder / (std::string(name) + std::string(engine::kClipFileExtension));
            if (!write_file(path, bytes)) {
                std::fprintf(stderr, "alq_make_sounds: cannot write %s\n", path.string().c_str());
                return 1;
            }
            if (report) {
                std::printf("%s %.2f s peak %.2f dBFS %zu bytes\n",
                            path.filename().string().c_str(),
                            static_cast<double>(pcm.size()) / sounds::kSampleRate, peak_dbfs(pcm),
                            bytes.size());
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "alq_make_sounds: %s\n", failure.what());
        return 1;
    }
    return 0;
}

/*
 * Finding the game's tones in recorded samples, and judging them.
 *
 * Samples are mono signed 16-bit at a known rate, as SDL's disk audio driver
 * writes them for the speaker. A tone is a run of loud samples (at least half
 * the loudest one in the recording; the speaker's square wave never comes
 * near zero inside a tone, only in its half-millisecond ramps); its pitch is
 * counted from the rising zero crossings. Times are milliseconds from the
 * first sample.
 *
 * What a run should have sounded is a list of wanted tones, each with its
 * pitch, its length and the silence after it; check() matches the tones found
 * to the wanted ones in order and reports every difference beyond tolerance;
 * clicks() reports the tones that begin or end at full volume instead of
 * fading in and out.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tones {

// One tone found in a recording.
struct Tone {
    double start_ms;  // from the first sample
    double ms;        // length
    double hz;        // pitch, 0 when too short to count two cycles
    double in_edge;   // the first sample after silence, as a part of the peak
    double out_edge;  // the last sample before silence, as a part of the peak
};

// One tone that should have sounded, and the silence after it.
struct Want {
    std::string what;   // a label for messages: "pulse 2 of digit 4"
    std::string group;  // the statistics it counts in: "pulse", "ring"
    double hz;
    double ms;
    double ms_tol;          // allowed error of the length, both ways
    double gap_ms = -1;     // silence after it; < 0: not checked
    double gap_tol = 0;     // allowed error of the silence
    std::string gap_group;  // statistics for the silence: "pause"
};

// Errors of the lengths of one group, measured minus asked.
struct Stats {
    int count = 0;
    double asked = 0;         // the length asked, when all were asked the same
    double sum = 0;           // of the errors, for the mean
    double worst = 0;         // the error farthest from zero
    double min = 0, max = 0;  // of the measured lengths
};

// The tones in `n` samples at `rate` Hz.
std::vector<Tone> find_tones(const int16_t* s, std::size_t n, int rate);

// Every tone of `found` that starts or ends at more than half the peak: a click.
std::vector<std::string> clicks(const std::vector<Tone>& found);

// Reads a file of native-endian S16 samples; false when it cannot be read.
bool read_samples(const std::string& path, std::vector<int16_t>& out);

// Every way `found` differs from `want` beyond tolerance; empty when it matches.
std::vector<std::string> check(const std::vector<Tone>& found, const std::vector<Want>& want);

// The length errors by group (tones and silences), over the matched pairs.
std::vector<std::pair<std::string, Stats>> stats(const std::vector<Tone>& found,
                                                 const std::vector<Want>& want);

// Every group of `st` named in `groups` whose mean error lies more than
// `tol` ms from zero: a bias that single tones within tolerance can hide.
std::vector<std::string> biases(const std::vector<std::pair<std::string, Stats>>& st,
                                const std::vector<std::string>& groups, double tol);

// The wanted dial pulses of `digits` ("0" gives ten): 392 Hz, 70 ms, 60 ms
// apart; the digits typed ahead, so 61 ms from one digit's last pulse to the
// next digit's first (the 60 ms pause and the 1 ms that begins every digit).
std::vector<Want> dial_pulses(const std::string& digits, double tol_ms);

// The wanted ringing: `plan` alternates silence and tone lengths in ms,
// beginning with the silence before the first ring; 349 Hz.
std::vector<Want> ringing(const std::vector<double>& plan, double tol_ms);

// Appends `next` to `w`, with `silence_ms` (+- `tol_ms`) between them.
void join(std::vector<Want>& w, const std::vector<Want>& next, double silence_ms, double tol_ms);

}  // namespace tones

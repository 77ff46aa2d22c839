/*
 * The speaker's wave generator and the tone analyser, without a device and
 * without time: the generator is run buffer by buffer as SDL's audio thread
 * would run it, on a clock of the test's own that advances by one buffer per
 * fill, as a device's does; the analyser on recordings built here sample by
 * sample. Rates are samples per second; lengths are milliseconds, times on
 * the clock microseconds.
 *
 * The game's own tones come from the headless run's log (its virtual clock
 * plans every tone to the microsecond) and are played through the generator
 * on the test's clock: what a recording through a sound card shows, without
 * the card and without the machine's load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/speaker.h"
#include "tests/sound/analyze.h"

namespace {

const int kRate = 48000;
const int kBuffer = 240;  // the speaker's buffer, 5 ms at 48 kHz

// The test's clock: the moment of the last fill, in microseconds.
int64_t clock_us = 1000000;

// `ms` of the speaker's output at `rate` in whole buffers, after asking for
// `hz` `late_us` after the last fill (0: just as it was filled).
std::vector<int16_t> sound(unsigned hz, int ms, int rate = kRate, int64_t late_us = 0) {
    con::speaker_tone_at(hz, clock_us + late_us);
    std::vector<int16_t> s(static_cast<std::size_t>(rate) * ms / 1000);
    for (std::size_t i = 0; i < s.size(); i += kBuffer) {
        const int n = static_cast<int>(std::min<std::size_t>(kBuffer, s.size() - i));
        clock_us += int64_t{n} * 1000000 / rate;
        con::speaker_fill(s.data() + i, n, rate, clock_us);
    }
    return s;
}

// Appends `ms` of a square wave of `hz` (0: silence) at `kRate`, amplitude 7000.
void square(std::vector<int16_t>& s, double hz, double ms) {
    const std::size_t n = static_cast<std::size_t>(kRate * ms / 1000);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = i * hz / kRate;
        s.push_back(hz == 0 ? 0 : (phase - static_cast<long>(phase) < 0.5 ? 7000 : -7000));
    }
}

// A recording of the dial pulses of "21": 70 ms tones, 60 ms apart, 61 ms
// between the digits.
std::vector<int16_t> pulses_21(double hz = 392, double second_ms = 70, double gap_ms = 60,
                               double digit_gap_ms = 61) {
    std::vector<int16_t> s;
    square(s, 0, 100);
    square(s, hz, 70);
    square(s, 0, gap_ms);
    square(s, hz, second_ms);
    square(s, 0, digit_gap_ms);
    square(s, hz, 70);
    square(s, 0, 100);
    return s;
}

// Silence until any stop ramp of an earlier test has run out.
void settle() { sound(0, 20); }

TEST(SpeakerWave, ToneStartsAtCycleStartRampsUpAndKeepsPitchAndVolume) {
    settle();
    for (int rate : {48000, 44100, 22050}) {
        const std::vector<int16_t> s = sound(392, 500, rate);
        sound(0, 20, rate);
        SCOPED_TRACE(rate);
        EXPECT_GT(s[0], 0);               // the first half-cycle, quietly
        EXPECT_LT(s[0], s[rate / 1000]);  // full volume within a millisecond
        const int peak = *std::max_element(s.begin(), s.end());
        EXPECT_GE(peak, 32767 * 15 / 100);  // moderate: 15 to 25 % of full scale
        EXPECT_LE(peak, 32767 * 25 / 100);
        const auto t = tones::find_tones(s.data(), s.size(), rate);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_NEAR(t[0].hz, 392, 0.5);
        EXPECT_NEAR(t[0].ms, 500, 1);
    }
}

TEST(SpeakerWave, StopRampsDownWithinAMillisecondThenSilence) {
    settle();
    const std::vector<int16_t> on = sound(392, 100);
    const std::vector<int16_t> off = sound(0, 20);
    const int full = std::abs(int{on.back()});
    int last = full;
    std::size_t quiet_from = off.size();
    for (std::size_t i = 0; i < off.size(); ++i) {
        const int m = std::abs(int{off[i]});
        EXPECT_LE(m, last) << "the stop ramp grows at sample " << i;
        last = m;
        if (m == 0 && quiet_from == off.size()) quiet_from = i;
    }
    EXPECT_GT(quiet_from, 2u);  // a ramp, not a cut
    EXPECT_LE(quiet_from, std::size_t{kRate / 1000});
    EXPECT_TRUE(std::all_of(off.begin() + quiet_from, off.end(), [](int16_t v) { return v == 0; }));
}

TEST(SpeakerWave, EveryToneFromSilenceBeginsAWholeFirstHalfCycle) {
    // Tones stopped at different points of their cycle; the next one always
    // starts with a full positive half-cycle (48000 / 784 = 61.2 samples).
    for (int stop_ms : {5, 10, 15, 20}) {
        settle();
        sound(392, stop_ms);
        sound(0, 20);
        const std::vector<int16_t> s = sound(392, 10);
        const auto neg = std::find_if(s.begin(), s.end(), [](int16_t v) { return v < 0; });
        EXPECT_TRUE(std::all_of(s.begin(), neg, [](int16_t v) { return v > 0; }));
        EXPECT_NEAR(neg - s.begin(), 61.2, 1) << "after a tone of " << stop_ms << " ms";
    }
    settle();
}

TEST(SpeakerWave, DialPulsesInWholeBuffersMeasureExactly) {
    // The tone changes only between buffers; 70 and 60 ms are 14 and 12 of them.
    settle();
    std::vector<int16_t> s = sound(0, 100);
    for (int p = 0; p < 4; ++p) {
        const auto on = sound(392, 70), off = sound(0, 60);
        s.insert(s.end(), on.begin(), on.end());
        s.insert(s.end(), off.begin(), off.end());
    }
    const auto found = tones::find_tones(s.data(), s.size(), kRate);
    for (const std::string& b : tones::check(found, tones::dial_pulses("4", 0.5)))
        ADD_FAILURE() << b;
    for (const std::string& b : tones::clicks(found)) ADD_FAILURE() << b;
}

TEST(SpeakerWave, AChangeSoundsAtTheMomentItWasAskedWithinTheBuffer) {
    // A buffer stands for the 5 ms since the fill before: a tone asked 2.5 ms
    // into them starts half-way into the buffer, a whole cycle start.
    settle();
    const std::vector<int16_t> s = sound(392, 10, kRate, 2500);
    const auto first = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    EXPECT_EQ(first - s.begin(), 120);
    EXPECT_GT(*first, 0);
    settle();
}

TEST(SpeakerWave, PulsesOffTheBufferGridKeepTheirLengthsToTheSample) {
    //   asked this long after a fill (us)   pulse and pause (ms)
    const int64_t lates[] = {0, 1, 1300, 2500, 4999};
    for (int64_t late : lates) {
        settle();
        std::vector<int16_t> s = sound(0, 100);
        for (int p = 0; p < 3; ++p) {
            // Each pulse is asked `late` after a fill; 70 and 60 ms are whole
            // buffers, so every change is asked that far into its buffer.
            const auto on = sound(392, 70, kRate, late), off = sound(0, 60, kRate, late);
            s.insert(s.end(), on.begin(), on.end());
            s.insert(s.end(), off.begin(), off.end());
        }
        const auto found = tones::find_tones(s.data(), s.size(), kRate);
        SCOPED_TRACE(late);
        for (const std::string& b : tones::check(found, tones::dial_pulses("3", 0.05)))
            ADD_FAILURE() << b;
        ASSERT_EQ(found.size(), 3u);
        // The tone counts from its ramp's half-way point, a quarter ms in.
        EXPECT_NEAR(found[0].start_ms - late / 1000.0, 100.25, 0.05);
    }
    settle();
}

// One change of the game's tone: when it was asked (ms of virtual time) and
// the frequency, 0 for silence.
struct Change {
    double at_ms;
    unsigned hz;
};

// The tone changes that the headless run of `keys` logs.
std::vector<Change> game_tones(const std::string& keys) {
    // The case's own state folder (XDG_STATE_HOME) is the listener's.
    const std::string cmd = std::string(KALMIR_BIN) + " --headless --log --keys '" + keys + "'";
    std::vector<Change> cs;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return cs;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream in(line);
        double at = 0;
        std::string what;
        unsigned hz = 0;
        if (!(in >> at >> what)) continue;
        if (what == "sound" && in >> hz) cs.push_back({at, hz});
        if (what == "nosound") cs.push_back({at, 0});
    }
    pclose(p);
    return cs;
}

// The changes played through the generator on the test's clock, each asked
// at its own moment, with `lead_ms` of silence before the run's time 0 and
// 200 ms after the last change.
std::vector<int16_t> play_changes(const std::vector<Change>& cs, int lead_ms) {
    settle();
    std::vector<int16_t> s;
    const int64_t origin = clock_us + int64_t{lead_ms} * 1000;
    const int64_t buffer_us = int64_t{kBuffer} * 1000000 / kRate;
    auto fill_to = [&](int64_t until) {
        while (clock_us + buffer_us <= until) {
            int16_t b[kBuffer];
            clock_us += buffer_us;
            con::speaker_fill(b, kBuffer, kRate, clock_us);
            s.insert(s.end(), b, b + kBuffer);
        }
    };
    for (const Change& c : cs) {
        const int64_t at = origin + static_cast<int64_t>(c.at_ms * 1000);
        fill_to(at);
        con::speaker_tone_at(c.hz, at);
    }
    fill_to(clock_us + 200000);
    return s;
}

// The ringing in the changes, for tones::ringing(): the silence from the
// last dial pulse to the first ring, then each ring and the silence after it.
std::vector<double> ring_plan(const std::vector<Change>& cs) {
    std::vector<double> plan;
    double off = -1, start = 0;
    unsigned hz = 0;
    for (const Change& c : cs) {
        if (c.hz == 349 && off >= 0) plan.push_back(c.at_ms - off);
        if (c.hz != 0) start = c.at_ms;
        if (c.hz == 0 && hz == 349) plan.push_back(c.at_ms - start);
        if (c.hz == 0) off = c.at_ms;
        hz = c.hz;
    }
    return plan;
}

TEST(SpeakerWave, TheGamesDiallingAndRingingAreWholeAtPitchAndPlacedToTheSample) {
    // The bank, 244-442: twenty dial pulses, then the first ringing of a run.
    const std::vector<Change> cs = game_tones(" t244442");
    ASSERT_GT(cs.size(), 40u) << "the headless run logs no tones";
    const std::vector<double> plan = ring_plan(cs);
    ASSERT_GE(plan.size(), 3u) << "no ringing after the pulses";
    const std::vector<int16_t> s = play_changes(cs, 100);
    const auto found = tones::find_tones(s.data(), s.size(), kRate);
    std::vector<tones::Want> want = tones::dial_pulses("244442", 0.05);
    tones::join(want, tones::ringing(plan, 0.05), plan[0], 0.05);
    for (const std::string& b : tones::check(found, want)) ADD_FAILURE() << b;
    for (const std::string& b : tones::clicks(found)) ADD_FAILURE() << b;
    // Each tone begins where the game asked for it, to the sample (a tone
    // counts from its ramp's half-way point, a quarter ms in).
    size_t k = 0;
    for (const Change& c : cs) {
        if (c.hz == 0) continue;
        ASSERT_LT(k, found.size());
        EXPECT_NEAR(found[k].start_ms, 100 + c.at_ms + 0.25, 0.05) << "tone " << k;
        EXPECT_NEAR(found[k].hz, c.hz, 1.0) << "tone " << k;
        ++k;
    }
    EXPECT_EQ(k, found.size()) << "every tone heard was asked for";
    settle();
}

TEST(SpeakerWave, AChangeAskedLongBeforeALateBufferSoundsFromItsStart) {
    // The device stalled for 100 ms: what was asked meanwhile begins with the
    // buffer, not somewhere in a stretch of time that buffer cannot hold.
    settle();
    clock_us += 100000;
    const std::vector<int16_t> s = sound(392, 5, kRate, -50000);
    EXPECT_GT(s[0], 0);
    settle();
}

TEST(ToneAnalysis, FindsLengthsPitchAndSilences) {
    const std::vector<int16_t> s = pulses_21();
    const auto t = tones::find_tones(s.data(), s.size(), kRate);
    ASSERT_EQ(t.size(), 3u);
    const double starts[] = {100, 230, 361};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_NEAR(t[i].start_ms, starts[i], 0.05);
        EXPECT_NEAR(t[i].ms, 70, 0.05);
        EXPECT_NEAR(t[i].hz, 392, 0.5);
    }
    EXPECT_TRUE(tones::check(t, tones::dial_pulses("21", 2)).empty());
}

TEST(ToneAnalysis, ReportsEveryWrongPitchLengthSilenceAndCount) {
    struct Case {
        const char* fault;
        std::vector<int16_t> s;
        const char* message;  // a word the failure must contain
    };
    std::vector<int16_t> missing = pulses_21();
    missing.resize(kRate * 300 / 1000);  // the third pulse cut off
    const Case cases[] = {
        {"ringing pitch instead of dialling", pulses_21(349), "Hz"},
        {"second pulse 63 ms", pulses_21(392, 63), "long"},
        {"second pulse 77 ms", pulses_21(392, 77), "long"},
        {"pause 53 ms", pulses_21(392, 70, 53), "silence"},
        {"pause 67 ms", pulses_21(392, 70, 67), "silence"},
        {"digits 54 ms apart", pulses_21(392, 70, 60, 54), "silence"},
        {"digits 68 ms apart", pulses_21(392, 70, 60, 68), "silence"},
        {"a pulse missing", missing, "tones found"},
    };
    for (const Case& c : cases) {
        const auto t = tones::find_tones(c.s.data(), c.s.size(), kRate);
        const auto bad = tones::check(t, tones::dial_pulses("21", 2));
        ASSERT_FALSE(bad.empty()) << c.fault;
        EXPECT_NE(bad[0].find(c.message), std::string::npos) << c.fault << ": " << bad[0];
    }
}

TEST(ToneAnalysis, StatisticsGiveMeanAndWorstError) {
    const std::vector<int16_t> s = pulses_21(392, 74, 57);
    const auto t = tones::find_tones(s.data(), s.size(), kRate);
    const auto st = tones::stats(t, tones::dial_pulses("21", 5));
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].first, "pulse");
    EXPECT_EQ(st[0].second.count, 3);
    EXPECT_NEAR(st[0].second.sum / 3, 4.0 / 3, 0.05);
    EXPECT_NEAR(st[0].second.worst, 4, 0.05);
    EXPECT_NEAR(st[0].second.max, 74, 0.05);
    EXPECT_EQ(st[1].first, "pause");  // only the pause inside the digit "2"
    EXPECT_EQ(st[1].second.count, 1);
    EXPECT_NEAR(st[1].second.worst, -3, 0.05);
    EXPECT_EQ(st[2].first, "digit pause");  // from the "2" to the "1"
    EXPECT_EQ(st[2].second.count, 1);
    EXPECT_NEAR(st[2].second.worst, 0, 0.05);
    // Pulses 1.33 ms long on the mean, pauses 3 ms short.
    EXPECT_EQ(tones::biases(st, {"pulse", "pause"}, 3.5).size(), 0u);
    const auto bad = tones::biases(st, {"pulse", "pause"}, 1.2);
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_NE(bad[0].find("pulse: mean error +1.33"), std::string::npos) << bad[0];
    EXPECT_EQ(tones::biases(st, {"digit pause"}, 1.2).size(), 0u);
}

TEST(ToneAnalysis, ClicksAreTonesThatBeginOrEndAtFullVolume) {
    struct Case {
        const char* tone;
        bool fades_in, fades_out;
        std::vector<std::string> words;  // of the clicks reported, in order
    };
    const Case cases[] = {
        {"cut in and out", false, false, {"starts", "ends"}},
        {"fades in, cut off", true, false, {"ends"}},
        {"cut in, fades out", false, true, {"starts"}},
        {"fades in and out", true, true, {}},
    };
    const int fade = 24;  // samples, as the speaker's half-millisecond ramp
    for (const Case& c : cases) {
        std::vector<int16_t> tone;
        square(tone, 392, 70);
        for (int k = 0; k < fade; ++k) {
            const double g = (k + 1) / double(fade + 1);
            if (c.fades_in) tone[k] = static_cast<int16_t>(tone[k] * g);
            if (c.fades_out)
                tone[tone.size() - 1 - k] = static_cast<int16_t>(tone[tone.size() - 1 - k] * g);
        }
        std::vector<int16_t> s;
        square(s, 0, 50);
        s.insert(s.end(), tone.begin(), tone.end());
        square(s, 0, 50);
        const auto t = tones::find_tones(s.data(), s.size(), kRate);
        ASSERT_EQ(t.size(), 1u) << c.tone;
        EXPECT_NEAR(t[0].ms, 70, 1) << c.tone;
        const auto bad = tones::clicks(t);
        ASSERT_EQ(bad.size(), c.words.size()) << c.tone;
        for (std::size_t i = 0; i < bad.size(); ++i)
            EXPECT_NE(bad[i].find(c.words[i]), std::string::npos) << c.tone << ": " << bad[i];
    }
}

TEST(ToneAnalysis, RingingFollowsThePulsesAfterItsSilence) {
    std::vector<int16_t> s;
    square(s, 0, 50);
    square(s, 392, 70);
    square(s, 0, 1005);
    square(s, 349, 1502);
    square(s, 0, 633);
    square(s, 349, 1533);
    square(s, 0, 50);
    const auto t = tones::find_tones(s.data(), s.size(), kRate);
    std::vector<tones::Want> w = tones::dial_pulses("1", 2);
    tones::join(w, tones::ringing({1005, 1502, 633, 1533}, 2), 1005, 2);
    EXPECT_TRUE(tones::check(t, w).empty());
    w = tones::dial_pulses("1", 2);
    tones::join(w, tones::ringing({1005, 1502, 700, 1533}, 2), 1005, 2);
    EXPECT_EQ(tones::check(t, w).size(), 1u);  // the pause between the rings
}

}  // namespace

/*
 * The tone finder and judge declared in analyze.h.
 *
 * A tone is found as a run of samples whose magnitude reaches half the
 * loudest sample; dips shorter than half a millisecond do not split a run.
 * Its pitch is the number of cycles between its first and last rising zero
 * crossing over the time between them, so partial cycles at the ends count
 * for nothing.
 *
 * The edges of a tone are the sound that leads into it and out of it: the
 * samples next to the loud run that are not yet silence (exactly 0, as the
 * speaker's silence is). A tone that fades in or out has a quiet first or
 * last sample there; one that begins or ends at full volume clicks.
 */
#include "tests/sound/analyze.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tones {

namespace {

const double kDialHz = 392, kRingHz = 349;
const double kPulseMs = 70, kPulsePauseMs = 60;
const double kDigitPauseMs = kPulsePauseMs + 1;  // each digit's pulses begin with 1 ms
const double kPitchTol = 0.01;                   // a tone more than 1 % off is off pitch
const double kClickEdge = 0.5;                   // an edge louder than half the peak clicks

// The pitch of the samples [a, b) from their rising zero crossings.
double pitch(const int16_t* s, std::size_t a, std::size_t b, int rate) {
    std::size_t first = 0, last = 0;
    int rises = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (rises == 0) first = i;
            last = i;
            ++rises;
        }
    }
    if (rises < 2) return 0;
    return (rises - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

// The last sample before silence walking from `from` in direction `step`
// (-1 or +1), at most `limit` samples and never past `stop`.
std::size_t edge(const int16_t* s, std::size_t from, std::size_t stop, int step,
                 std::size_t limit) {
    std::size_t i = from;
    for (std::size_t k = 0; k < limit && i != stop; ++k) {
        const std::size_t next = step < 0 ? i - 1 : i + 1;
        if (s[next] == 0) break;
        i = next;
    }
    return i;
}

// One line of a message, printf-style.
__attribute__((format(printf, 1, 2))) std::string say(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Adds the error `measured` - `asked` to `st`.
void count(Stats& st, double measured, double asked) {
    const double err = measured - asked;
    st.min = st.count == 0 ? measured : std::min(st.min, measured);
    st.max = st.count == 0 ? measured : std::max(st.max, measured);
    st.asked = st.count == 0 || st.asked == asked ? asked : -1;
    if (std::fabs(err) > std::fabs(st.worst)) st.worst = err;
    st.sum += err;
    ++st.count;
}

// The statistics of `group` in `all`, added when missing.
Stats& slot(std::vector<std::pair<std::string, Stats>>& all, const std::string& group) {
    for (auto& g : all)
        if (g.first == group) return g.second;
    all.emplace_back(group, Stats{});
    return all.back().second;
}

}  // namespace

std::vector<Tone> find_tones(const int16_t* s, std::size_t n, int rate) {
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{s[i]}));
    std::vector<Tone> out;
    if (peak < 256) return out;  // nothing but silence or noise
    const int loud = peak / 2;
    const std::size_t bridge = static_cast<std::size_t>(rate / 2000);
    const double ms = 1000.0 / rate;
    const std::size_t fade = static_cast<std::size_t>(rate / 500);
    std::size_t i = 0, last_end = 0;
    while (i < n) {
        while (i < n && std::abs(int{s[i]}) < loud) ++i;
        if (i == n) break;
        const std::size_t a = i;
        std::size_t end = i;  // one past the last loud sample
        for (std::size_t quiet = 0; i < n && quiet <= bridge; ++i) {
            quiet = std::abs(int{s[i]}) < loud ? quiet + 1 : 0;
            if (quiet == 0) end = i + 1;
        }
        i = end;
        const std::size_t first = edge(s, a, out.empty() ? 0 : last_end, -1, fade);
        const std::size_t last = edge(s, end - 1, n - 1, +1, fade);
        last_end = last + 1;
        out.push_back(Tone{a * ms, (end - a) * ms, pitch(s, a, end, rate),
                           std::abs(int{s[first]}) / double(peak),
                           std::abs(int{s[last]}) / double(peak)});
    }
    return out;
}

std::vector<std::string> clicks(const std::vector<Tone>& found) {
    std::vector<std::string> bad;
    for (const Tone& t : found) {
        if (t.in_edge > kClickEdge)
            bad.push_back(say("tone at %.1f ms starts with a click (first sample at %.0f %%)",
                              t.start_ms, t.in_edge * 100));
        if (t.out_edge > kClickEdge)
            bad.push_back(say("tone at %.1f ms ends with a click (last sample at %.0f %%)",
                              t.start_ms, t.out_edge * 100));
    }
    return bad;
}

bool read_samples(const std::string& path, std::vector<int16_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(f),
                                  std::istreambuf_iterator<char>()};
    out.assign(bytes.size() / 2, 0);
    std::copy(bytes.begin(), bytes.begin() + out.size() * 2, reinterpret_cast<char*>(out.data()));
    return true;
}

std::vector<std::string> check(const std::vector<Tone>& found, const std::vector<Want>& want) {
    std::vector<std::string> bad;
    if (found.size() != want.size())
        bad.push_back(say("%zu tones found, %zu wanted", found.size(), want.size()));
    const std::size_t n = std::min(found.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Tone& t = found[i];
        const Want& w = want[i];
        const char* what = w.what.c_str();
        if (std::fabs(t.hz - w.hz) > w.hz * kPitchTol)
            bad.push_back(say("%s at %.1f ms: %.1f Hz, wanted %.0f", what, t.start_ms, t.hz, w.hz));
        if (std::fabs(t.ms - w.ms) > w.ms_tol)
            bad.push_back(say("%s at %.1f ms: %.1f ms long, wanted %.0f +- %.0f", what, t.start_ms,
                              t.ms, w.ms, w.ms_tol));
        if (w.gap_ms < 0 || i + 1 >= found.size()) continue;
        const double gap = found[i + 1].start_ms - t.start_ms - t.ms;
        if (std::fabs(gap - w.gap_ms) > w.gap_tol)
            bad.push_back(say("silence after %s: %.1f ms, wanted %.0f +- %.0f", what, gap, w.gap_ms,
                              w.gap_tol));
    }
    return bad;
}

std::vector<std::pair<std::string, Stats>> stats(const std::vector<Tone>& found,
                                                 const std::vector<Want>& want) {
    std::vector<std::pair<std::string, Stats>> all;
    const std::size_t n = std::min(found.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Want& w = want[i];
        count(slot(all, w.group), found[i].ms, w.ms);
        if (w.gap_ms < 0 || i + 1 >= n) continue;
        const double gap = found[i + 1].start_ms - found[i].start_ms - found[i].ms;
        count(slot(all, w.gap_group), gap, w.gap_ms);
    }
    return all;
}

std::vector<std::string> biases(const std::vector<std::pair<std::string, Stats>>& st,
                                const std::vector<std::string>& groups, double tol) {
    std::vector<std::string> bad;
    for (const auto& g : st) {
        if (std::find(groups.begin(), groups.end(), g.first) == groups.end()) continue;
        const double mean = g.second.sum / g.second.count;
        if (std::fabs(mean) > tol)
            bad.push_back(say("%s: mean error %+.2f ms over %d, wanted within +- %.1f",
                              g.first.c_str(), mean, g.second.count, tol));
    }
    return bad;
}

std::vector<Want> dial_pulses(const std::string& digits, double tol_ms) {
    std::vector<Want> w;
    for (std::size_t d = 0; d < digits.size(); ++d) {
        const int poc = digits[d] == '0' ? 10 : digits[d] - '0';
        for (int p = 1; p <= poc; ++p) {
            const bool last = p == poc;
            const bool last_digit = d + 1 == digits.size();
            Want pulse{say("pulse %d of digit %zu", p, d + 1),
                       "pulse",
                       kDialHz,
                       kPulseMs,
                       tol_ms,
                       kPulsePauseMs,
                       tol_ms,
                       "pause"};
            if (last) {
                pulse.gap_ms = last_digit ? -1 : kDigitPauseMs;
                pulse.gap_group = "digit pause";
            }
            w.push_back(pulse);
        }
    }
    return w;
}

std::vector<Want> ringing(const std::vector<double>& plan, double tol_ms) {
    std::vector<Want> w;
    for (std::size_t i = 1; i < plan.size(); i += 2) {
        const double gap = i + 1 < plan.size() ? plan[i + 1] : -1;
        w.push_back(Want{say("ring %zu", i / 2 + 1), "ring", kRingHz, plan[i], tol_ms, gap, tol_ms,
                         "ring pause"});
    }
    return w;
}

void join(std::vector<Want>& w, const std::vector<Want>& next, double silence_ms, double tol_ms) {
    if (!w.empty() && !next.empty()) {
        w.back().gap_ms = silence_ms;
        w.back().gap_tol = tol_ms;
        w.back().gap_group = "silence before " + next.front().group;
    }
    w.insert(w.end(), next.begin(), next.end());
}

}  // namespace tones

/*
 * analyze: finds the tones in a raw recording of the speaker and checks them
 * against what a run should have sounded.
 *
 *   analyze FILE --rate HZ [--pace P] [--digits DIGITS] [--ringing MS,MS,...]
 *           [--tol MS] [--mean-tol MS] [--ring-tol MS] [--list] [--report]
 *
 * FILE holds mono native-endian S16 samples at HZ, as SDL's disk driver
 * writes them; --pace gives the seconds it recorded per second of real time
 * (1 for a true device), by which lengths are turned into real time.
 * --digits wants the dial pulses of those digits, typed ahead; --ringing the
 * ringing after them, as alternating silences and rings in ms, beginning with
 * the whole silence between the last pulse and the first ring. --tol is the
 * allowed error of pulses and their pauses, --mean-tol that of their mean
 * (by default not checked), --ring-tol that of the ringing.
 * --list prints every tone found, --report the length errors of each kind of
 * tone and silence. Every tone must also fade in and out (no clicks). Exit
 * status: 0 when everything wanted was found, 1 when not, 2 on a usage or
 * read error.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sound/analyze.h"

namespace {

struct Args {
    std::string file;
    int rate = 48000;
    double pace = 1;
    std::string digits;
    std::vector<double> ring_plan;
    double tol = 6, mean_tol = -1, ring_tol = 20;
    bool list = false, report = false;
};

// The numbers of a comma-separated list.
std::vector<double> numbers(const char* text) {
    std::vector<double> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::atof(item.c_str()));
    return out;
}

// Parses the command line into `a`; false on a usage error.
bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        const bool more = i + 1 < argc;
        if (opt == "--list")
            a.list = true;
        else if (opt == "--report")
            a.report = true;
        else if (opt == "--rate" && more)
            a.rate = std::atoi(argv[++i]);
        else if (opt == "--pace" && more)
            a.pace = std::atof(argv[++i]);
        else if (opt == "--digits" && more)
            a.digits = argv[++i];
        else if (opt == "--ringing" && more)
            a.ring_plan = numbers(argv[++i]);
        else if (opt == "--tol" && more)
            a.tol = std::atof(argv[++i]);
        else if (opt == "--mean-tol" && more)
            a.mean_tol = std::atof(argv[++i]);
        else if (opt == "--ring-tol" && more)
            a.ring_tol = std::atof(argv[++i]);
        else if (opt[0] != '-' && a.file.empty())
            a.file = opt;
        else
            return false;
    }
    return !a.file.empty() && a.rate > 0 && a.pace > 0.5 && a.pace < 2 &&
           a.digits.find_first_not_of("0123456789") == std::string::npos;
}

// Prints the error statistics of each group, lengths and errors in ms.
void report(const std::vector<tones::Tone>& found, const std::vector<tones::Want>& want) {
    std::printf("%-22s %3s %8s %18s %9s %9s\n", "kind (ms)", "n", "asked", "measured min..max",
                "mean err", "worst err");
    for (const auto& g : tones::stats(found, want)) {
        const tones::Stats& s = g.second;
        char asked[16] = "various";
        if (s.asked >= 0) std::snprintf(asked, sizeof asked, "%.1f", s.asked);
        std::printf("%-22s %3d %8s %8.1f..%8.1f %+9.2f %+9.2f\n", g.first.c_str(), s.count, asked,
                    s.min, s.max, s.sum / s.count, s.worst);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr,
                     "usage: analyze FILE --rate HZ [--pace P] [--digits D] [--ringing MS,...] "
                     "[--tol MS] [--mean-tol MS] [--ring-tol MS] [--list] [--report]\n");
        return 2;
    }
    std::vector<int16_t> s;
    if (!tones::read_samples(a.file, s)) {
        std::fprintf(stderr, "analyze: cannot read %s\n", a.file.c_str());
        return 2;
    }
    std::vector<tones::Tone> found = tones::find_tones(s.data(), s.size(), a.rate);
    for (auto& t : found) {
        t.start_ms /= a.pace;
        t.ms /= a.pace;
    }
    std::vector<tones::Want> want = tones::dial_pulses(a.digits, a.tol);
    if (!a.ring_plan.empty())
        tones::join(want, tones::ringing(a.ring_plan, a.ring_tol), a.ring_plan[0], a.ring_tol);
    std::printf("%zu samples, %.1f s, %zu tones\n", s.size(), s.size() / double(a.rate),
                found.size());
    if (a.list)
        for (const auto& t : found)
            std::printf("  at %9.1f ms  %7.1f ms  %6.1f Hz  edges %3.0f %% %3.0f %%\n", t.start_ms,
                        t.ms, t.hz, t.in_edge * 100, t.out_edge * 100);
    if (a.report) report(found, want);
    std::vector<std::string> bad = tones::check(found, want);
    for (const auto& c : tones::clicks(found)) bad.push_back(c);
    if (a.mean_tol >= 0)
        for (const auto& b : tones::biases(tones::stats(found, want),
                                           {"pulse", "pause", "digit pause"}, a.mean_tol))
            bad.push_back(b);
    for (const auto& b : bad) std::printf("FAIL: %s\n", b.c_str());
    if (bad.empty()) std::printf("OK: %zu tones as wanted\n", want.size());
    return bad.empty() ? 0 : 1;
}

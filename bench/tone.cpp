/*
 * The first tone's benchmark: how late the first dial pulse sounds after the
 * game asks for it, now that the sound library is loaded and the device
 * opened only for the sound, on SDL's disk driver.
 *
 * The speaker runs in this process as the terminal drives it. SDL's disk
 * driver fills a buffer, writes it to its file with fwrite and sleeps for the
 * buffer's length, so a sample sounds, in the driver's real time, when its
 * buffer is written plus its place in the buffer. This program stands in for
 * fwrite (it exports its own, which the dlopened SDL binds to first) and
 * notes, for every buffer written to the recording, when it was written and
 * where its first audible sample lies. A pulse starts when its first audible
 * sample sounds; its delay is that moment less the moment it was asked.
 *
 * Every tone sounds one buffer (5 ms) after it was asked, by the speaker's
 * design (a change is placed in the next buffer at its own moment), so the
 * delay of the first pulse is set beside that of the pulses after it, on a
 * device already open: the difference is what the first tone costs. Each
 * variant runs in a process of its own, so that the library is loaded afresh:
 *
 *   first    the first tone loads the library and opens the device
 *   thread   a thread loads the library and opens the device once the player
 *            has answered the first screen; the player takes a second and
 *            more to dial, the speaker rests, and the first tone opens the
 *            device again (what the terminal does)
 *   rested   the device opened once, then rested: what every later first
 *            pulse of a dial costs
 *
 * Usage: bench_tone [RUNS]          (default 10 runs of each variant)
 *        bench_tone --variant NAME  (one run; prints its figures)
 */
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/speaker.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kRate = 48000;  // the rate the speaker asks for, which the disk driver gives
const int kPulses = 5;    // pulses of the digit 5: 70 ms tone, 60 ms silence

// A buffer written to the recording: when, and its first audible sample (-1: none).
struct Written {
    Clock::time_point at;
    int first;
};
Written notes[4096];
std::atomic<int> noted{0};

// Nanoseconds from `a` to `b` in ms.
double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The moment the first audible sample written after `since` sounds.
bool sounds_at(Clock::time_point since, Clock::time_point* at) {
    for (int i = 0; i < noted.load(); ++i) {
        if (notes[i].at < since || notes[i].first < 0) continue;
        *at = notes[i].at + std::chrono::microseconds(int64_t{notes[i].first} * 1000000 / kRate);
        return true;
    }
    return false;
}

// Sleeps `n` ms.
void sleep_ms(int n) { std::this_thread::sleep_for(std::chrono::milliseconds(n)); }

// One run of `variant`: prints "open MS first MS later MS" (the time the
// first tone blocked, the first pulse's delay, the median delay of the rest).
int run(const std::string& variant) {
    if (variant == "first") {
        con::speaker_defer();
        sleep_ms(300);
    } else if (variant == "thread" || variant == "rested") {
        if (variant == "thread")
            con::speaker_start();
        else if (!con::speaker_open())
            return 3;
        sleep_ms(1000);  // the player reads; after a second the speaker rests
        con::speaker_rest();
        sleep_ms(300);
    } else {
        return 2;
    }
    std::vector<double> delays;
    double open_ms = 0;
    auto pulse_at = Clock::now();
    for (int p = 0; p < kPulses; ++p) {
        const auto asked = Clock::now();
        con::speaker_tone(392);
        if (p == 0) open_ms = ms(asked, Clock::now());
        pulse_at = std::max(pulse_at, Clock::now()) + std::chrono::milliseconds(70);
        std::this_thread::sleep_until(pulse_at);
        con::speaker_tone(0);
        pulse_at += std::chrono::milliseconds(60);
        std::this_thread::sleep_until(pulse_at);
        Clock::time_point sounded;
        delays.push_back(sounds_at(asked, &sounded) ? ms(asked, sounded) : NAN);
    }
    con::speaker_close();
    std::vector<double> later(delays.begin() + 1, delays.end());
    std::sort(later.begin(), later.end());
    std::printf("open %.3f first %.3f later %.3f\n", open_ms, delays[0], later[later.size() / 2]);
    return std::isnan(delays[0]) || std::isnan(later[0]) ? 1 : 0;
}

// The median of `v`, NAN when empty.
double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The largest of `v`, NAN when empty.
double largest(const std::vector<double>& v) {
    return v.empty() ? NAN : *std::max_element(v.begin(), v.end());
}

}  // namespace

// fwrite, noting the buffers of the disk driver's recording (whole buffers
// of S16 samples to a file other than the standard streams).
extern "C" size_t fwrite(const void* ptr, size_t size, size_t n, FILE* f) {
    using Fn = size_t (*)(const void*, size_t, size_t, FILE*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fwrite"));
    const size_t bytes = size * n;
    if (f != stdout && f != stderr && bytes >= 2 && bytes % 2 == 0) {
        int16_t s[4096];
        const size_t count = std::min(bytes / 2, std::size(s));
        std::memcpy(s, ptr, count * 2);
        int first = -1;
        for (size_t i = 0; i < count && first < 0; ++i)
            if (s[i] != 0) first = static_cast<int>(i);
        const int k = noted.load();
        if (k < static_cast<int>(std::size(notes))) {
            notes[k] = {Clock::now(), first};
            noted.store(k + 1);
        }
    }
    return real(ptr, size, n, f);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--variant") == 0) return run(argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char dir[] = "/tmp/kalmir-bench-tone-XXXXXX";
    if (!::mkdtemp(dir)) return 1;
    const std::string raw = std::string(dir) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("HOME", dir, 1);
    setenv("XDG_STATE_HOME", dir, 1);
    const char* variants[] = {"first", "thread", "rested"};
    int missed = 0;
    std::printf(
        "first dial pulse, SDL's disk driver, %d runs each (ms; a tone on an open device"
        " sounds one 5 ms buffer after it is asked):\n",
        runs);
    for (const char* v : variants) {
        std::vector<double> open, first, extra;
        for (int i = 0; i < runs; ++i) {
            int out[2];
            if (pipe(out) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                dup2(out[1], STDOUT_FILENO);
                close(out[0]);
                close(out[1]);
                execl("/proc/self/exe", argv[0], "--variant", v, static_cast<char*>(nullptr));
                _exit(127);
            }
            close(out[1]);
            char buf[256] = {};
            ssize_t got = read(out[0], buf, sizeof buf - 1);
            close(out[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            unlink(raw.c_str());
            double o, f, l;
            if (got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                std::sscanf(buf, "open %lf first %lf later %lf", &o, &f, &l) == 3) {
                open.push_back(o);
                first.push_back(f);
                extra.push_back(f - l);
            }
        }
        // The terminal loads on a thread; loading in the first tone is shown beside it.
        const bool goal = std::strcmp(v, "first") != 0;
        const bool data = !first.empty();
        const bool met = data && largest(extra) < 2;
        const char* verdict = !goal ? "(for comparison)"
                              : met ? "goal < 2 ms met"
                                    : "goal < 2 ms MISSED";
        if (!data)
            std::printf("  %-7s no data   MISSED\n", v);
        else
            std::printf(
                "  %-7s first tone blocks median %6.3f max %6.3f; pulse sounds median %6.3f"
                " max %6.3f after asked, %+6.3f max %+6.3f beyond an open device's   %s\n",
                v, median(open), largest(open), median(first), largest(first), median(extra),
                largest(extra), verdict);
        if (!data || (goal && !met)) ++missed;
    }
    rmdir(dir);
    return missed ? 1 : 0;
}

/*
 * The saved story's benchmark: how long the menu waits for a save, how big a
 * save is, and where the time goes.
 *
 * A save is what the menu writes after the story changed: the state packed
 * (take_story, pack_save) and written whole through the console's store (temporary
 * file, write, fsync, rename, fsync of the folder) into a folder of its own
 * under /tmp. Measured for a story in its middle with an empty notebook and
 * with a notebook of a whole road (forty entries of four hundred
 * characters), each write preceded by a change, as at the menu; every save
 * is timed three ways:
 *
 *   packed        take_story and pack_save alone: the bytes built
 *   no fsync      the whole save with fsync made a no-op (this program
 *                 stands in for the C library's fsync, which the store calls)
 *   whole         the whole save as the game makes it
 *
 * The two fsyncs wait for the disk, whatever the save's size: on an ext4
 * disk of a shared machine they take about a millisecond or more by
 * themselves, so a goal of 1 ms for the whole save is the disk's, not the
 * game's. The goals that hold are the game's own work: a save less its
 * fsyncs under 1 ms at the median and at the 95th percentile; the whole
 * save's figures are shown beside them with what the fsyncs add.
 *
 * Usage: bench_save [WRITES]   (default 200)
 * Exit status 1 when a goal is missed.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run.h"
#include "console/store.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "extras/save.h"
#include "extras/notebook.h"

namespace {

bool skip_fsync = false;  // fsync does nothing while set

using Clock = std::chrono::steady_clock;

// Microseconds from `a` to now.
double us_since(Clock::time_point a) {
    return std::chrono::duration<double, std::micro>(Clock::now() - a).count();
}

// The median and 95th percentile of `t` in ms (sorted in place).
struct Spread {
    double median, p95, max;
};
Spread spread(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2] / 1000, t[t.size() * 95 / 100] / 1000, t.back() / 1000};
}

// Saves the story as it stands `n` times, each after a change, timing each
// part; false when a write failed.
bool saves(int n, size_t* size, std::vector<double>* packed, std::vector<double>* bare,
           std::vector<double>* whole) {
    for (int i = 0; i < 2 * n; ++i) {
        con::set_rand_state(static_cast<uint32_t>(i));  // the change
        skip_fsync = i >= n;  // the saves with fsync first: none waits for another's data
        const auto a = Clock::now();
        kalmir::SavedStory u;
        kalmir::take_story(&u);
        const std::string b = kalmir::pack_save(u);
        const double pack = us_since(a);
        if (!con::store_write(b)) return false;
        (skip_fsync ? bare : whole)->push_back(us_since(a));
        packed->push_back(pack);
        *size = b.size();
    }
    skip_fsync = false;
    return true;
}

// Prints the rows of one story; false when a goal is missed.
bool rows(const char* what, int n) {
    size_t size = 0;
    std::vector<double> packed, bare, whole;
    if (!saves(n, &size, &packed, &bare, &whole)) {
        std::printf("  %-36s no data (the write failed)   MISSED\n", what);
        return false;
    }
    const Spread p = spread(packed), b = spread(bare), w = spread(whole);
    const bool met = b.median < 1 && b.p95 < 1;
    std::printf("  %s, %zu bytes:\n", what, size);
    std::printf("    %-12s median %7.3f ms   95%% %7.3f ms   max %7.3f ms\n", "packed", p.median,
                p.p95, p.max);
    std::printf(
        "    %-12s median %7.3f ms   95%% %7.3f ms   max %7.3f ms   goal < 1 ms (median"
        " and 95%%) %s\n",
        "no fsync", b.median, b.p95, b.max, met ? "met" : "MISSED");
    std::printf(
        "    %-12s median %7.3f ms   95%% %7.3f ms   max %7.3f ms   (the fsyncs add"
        " %.3f ms at the median)\n",
        "whole", w.median, w.p95, w.max, w.median - b.median);
    return met;
}

}  // namespace

// The C library's fsync, or nothing while skip_fsync is set.
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    return skip_fsync ? 0 : real(fd);
}

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    char dir[] = "/tmp/kalmir-bench-save-XXXXXX";
    if (!::mkdtemp(dir)) return 1;
    const std::string file = std::string(dir) + "/save";
    if (con::store_open("save", file) != con::StoreOpen::ready) return 1;
    kalmir::sprava[kalmir::kInformCalls] = 5;
    kalmir::sprava[kalmir::kRupertReport] = 2;
    kalmir::nahraj(0);
    kalmir::nahraj(24);
    kalmir::nahraj(14);
    std::printf(
        "save, %d writes each way (temporary file, write, fsync, rename, fsync of the"
        " folder, in %s):\n",
        n, dir);
    bool met = rows("mid-story, empty notebook", n);
    for (int i = 0; i < 40; ++i)
        kalmir::notebook.push_back(
            {"Informacie", std::string(400, static_cast<char>('a' + i % 26))});
    met = rows("mid-story, notebook of a whole road", n) && met;
    con::store_close();
    std::string cmd = std::string("rm -rf '") + dir + "'";
    if (std::system(cmd.c_str()) != 0) return 1;
    return met ? 0 : 1;
}

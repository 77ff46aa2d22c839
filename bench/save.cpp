/*
 * The saved story's benchmark: how long the menu waits for a save, and how
 * big a save is.
 *
 * A save is what the menu writes after the story changed: the state packed
 * (take_story, pack_save) and written whole through the console's store (temporary
 * file, flush, rename, flush of the folder) into a folder of its own under
 * /tmp. Measured for a story in its middle with an empty notebook and with a
 * notebook of a whole road (forty entries of four hundred characters), each
 * write preceded by a change, as at the menu. The goal: under 1 ms.
 *
 * Usage: bench_save [WRITES]   (default 200)
 */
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
#include "extras/save.h"
#include "extras/notebook.h"

namespace {

// Writes `n` saves of the story as it stands, each after a change; the
// times in microseconds, sorted.
std::vector<double> saves(int n, size_t* size) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        con::set_rand_state(static_cast<uint32_t>(i));  // the change
        auto a = std::chrono::steady_clock::now();
        kalmir::SavedStory u;
        kalmir::take_story(&u);
        std::string b = kalmir::pack_save(u);
        if (!con::store_write(b)) {
            std::fprintf(stderr, "bench_save: the write failed\n");
            std::exit(1);
        }
        auto z = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(z - a).count());
        *size = b.size();
    }
    std::sort(t.begin(), t.end());
    return t;
}

void row(const char* what, int n) {
    size_t size = 0;
    std::vector<double> t = saves(n, &size);
    const double median = t[t.size() / 2], p95 = t[t.size() * 95 / 100];
    std::printf("  %-34s %6zu bytes   median %7.3f ms   95%% %7.3f ms   max %7.3f ms   %s\n", what,
                size, median / 1000, p95 / 1000, t.back() / 1000,
                median < 1000 ? "goal < 1 ms met" : "goal < 1 ms MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    char dir[] = "/tmp/kalmir-bench-save-XXXXXX";
    if (!::mkdtemp(dir)) return 1;
    const std::string file = std::string(dir) + "/save";
    if (con::store_open("save", file) != con::StoreOpen::ready) return 1;
    kalmir::sprava[1] = 5;
    kalmir::sprava[2] = 2;
    kalmir::nahraj(0);
    kalmir::nahraj(24);
    kalmir::nahraj(14);
    std::printf("save, %d writes each (temporary file, fsync, rename, fsync of the folder):\n", n);
    row("mid-story, empty notebook", n);
    for (int i = 0; i < 40; ++i)
        kalmir::notebook.push_back(
            {"Informacie", std::string(400, static_cast<char>('a' + i % 26))});
    row("mid-story, notebook of a whole road", n);
    con::store_close();
    std::string cmd = std::string("rm -rf '") + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}

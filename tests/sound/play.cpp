/*
 * play: sounds a list of tones through the speaker in real time, the way the
 * console's tones and pauses do (each step ends at its deadline on the
 * monotonic clock, so steps never drift), and closes it.
 *
 *   play HZ:MS[,HZ:MS...]      0 Hz is silence
 *
 * With SDL's disk driver this records exactly what the speaker made of the
 * steps. A tone of the last step is still sounding when the speaker closes.
 * Exit status 0 when the speaker opened, 3 when it stayed silent.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "console/speaker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: play HZ:MS[,HZ:MS...]\n");
        return 2;
    }
    const bool opened = con::speaker_open();
    auto deadline = std::chrono::steady_clock::now();
    std::stringstream steps(argv[1]);
    for (std::string step; std::getline(steps, step, ',');) {
        const std::size_t colon = step.find(':');
        if (colon == std::string::npos) continue;
        con::speaker_tone(static_cast<unsigned>(std::atoi(step.c_str())));
        deadline += std::chrono::milliseconds(std::atoi(step.c_str() + colon + 1));
        std::this_thread::sleep_until(deadline);
    }
    con::speaker_close();  // a tone still sounding fades out first
    con::speaker_close();  // a second close is harmless
    return opened ? 0 : 3;
}

/*
 * Time, tones and chance: delay, sound, nosound and rand.
 *
 * A pause runs to a deadline on the backend's monotonic clock. When a pause
 * follows the previous one at once (as in a loop of tones and pauses), it is
 * counted from the previous deadline rather than from "now", so that the
 * little time spent between pauses never adds up to drift.
 *
 * With --speed N every pause is N times shorter (in microseconds, so even
 * short pauses keep their proportions).
 *
 * The random source is the PC compiler's linear congruential generator,
 * never seeded: every run draws the same sequence, from 346 on, and a
 * program may depend on that.
 */
#include <cstdint>
#include <limits>

#include "console/backend.h"
#include "console/console.h"
#include "console/reset.h"
#include "console/run.h"

namespace con {

namespace {

constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::min();
// A pause that starts within this many microseconds of the last deadline
// continues from that deadline.
constexpr int64_t kChainSlack = 5000;

int64_t last_deadline = kNoDeadline;
uint32_t seed = 1;

}  // namespace

// Pauses `ms` milliseconds (divided by the speed), showing the screen first.
int delay(unsigned ms) {
    Backend& b = backend();
    b.present(screen());
    int speed = options().speed > 0 ? options().speed : 1;
    int64_t length = static_cast<int64_t>(ms) * 1000 / speed;
    int64_t now = b.now();
    int64_t base = now;
    if (last_deadline != kNoDeadline && now >= last_deadline && now - last_deadline < kChainSlack)
        base = last_deadline;
    int64_t deadline = base + length;
    b.wait(Wait::pause, deadline);
    last_deadline = deadline;
    return 0;
}

// Ends the chain: the program waited for the player, so the next pause is
// no continuation of the last one, however soon the key came.
void pause_chain_break() { last_deadline = kNoDeadline; }

// Starts a continuous tone of `hz`.
int sound(unsigned hz) {
    backend().present(screen());
    backend().tone(hz);
    return 0;
}

// Stops the tone.
int nosound() {
    backend().tone(0);
    return 0;
}

// The next number of the unseeded sequence, 0 to 32767.
int rand() {
    seed = seed * 22695477u + 1u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

// The generator's state, so that a saved story draws on where it stopped.
uint32_t rand_state() { return seed; }

// Puts the generator where rand_state() found it.
void set_rand_state(uint32_t state) { seed = state; }

// Back to the state of a fresh start: first draw 346 again, no chained pause.
void clock_reset() {
    last_deadline = kNoDeadline;
    seed = 1;
}

}  // namespace con

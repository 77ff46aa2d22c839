/*
 * The pause chain of the console's clock, on a backend whose clock the test
 * moves by hand.
 *
 * A pause that starts within 5 ms of the last deadline continues from that
 * deadline, so that the time spent between the pauses of a tone loop never
 * adds up to drift; a later start, or a wait for the player in between,
 * counts the pause from its own start. Keys typed ahead are no wait: the
 * chain holds across them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"

namespace {

// A backend whose clock stands still but for `gap` after every pause (the
// time a program spends between two pauses); a key wait delivers one key.
class HandClock : public con::Backend {
   public:
    int64_t now() override { return t; }
    void present(const con::Screen&) override {}
    void wait(con::Wait how, int64_t deadline) override {
        if (how == con::Wait::key) con::key_push('x');
        if (how != con::Wait::pause) return;
        deadlines.push_back(deadline);
        t = deadline + gap;
    }
    void tone(unsigned) override {}
    void finish() override {}
    int64_t t = 0;
    int64_t gap = 0;
    std::vector<int64_t> deadlines;
};

struct Between {
    const char* label;
    int64_t gap;   // microseconds from the first deadline to the next pause
    bool key;      // getch between the two pauses
    bool ahead;    // that key was typed ahead, already in the buffer
    bool chained;  // the second pause counts from the first one's deadline
};

void PrintTo(const Between& b, std::ostream* os) { *os << b.label; }

// clang-format off
const Between kBetween[] = {
    {"at_once",             0, false, false, true},
    {"within_5ms",       4999, false, false, true},
    {"at_5ms",           5000, false, false, false},
    {"later",           40000, false, false, false},
    {"player_waited",    3000, true,  false, false},
    {"typed_ahead",      3000, true,  true,  true},
};
// clang-format on

class PauseChain : public ::testing::TestWithParam<Between> {
   protected:
    void SetUp() override {
        con::console_reset();
        con::set_backend(&clock_);
    }
    void TearDown() override {
        con::set_backend(nullptr);
        con::console_reset();
    }
    HandClock clock_;
};

TEST_P(PauseChain, ContinuesOnlyRightAfterTheLastPause) {
    const Between& b = GetParam();
    clock_.gap = b.gap;
    con::delay(70);
    if (b.ahead) con::key_push('y');
    if (b.key) con::getch();
    con::delay(60);
    const int64_t start = b.chained ? 70000 : 70000 + b.gap;
    EXPECT_EQ(clock_.deadlines, (std::vector<int64_t>{70000, start + 60000}));
}

INSTANTIATE_TEST_SUITE_P(Clock, PauseChain, ::testing::ValuesIn(kBetween),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace

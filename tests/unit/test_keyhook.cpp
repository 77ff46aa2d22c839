/*
 * The hook of getch for extended keys, on the virtual backend: which keys
 * it is offered, what getch returns around a key it takes and around one it
 * leaves, that it is never called again while it runs (its own getch gets
 * the keys as they come), that a key kbhit has reported is taken as it is
 * unless it was left for a later wait, and that an exception out of the
 * hook leaves it usable.
 *
 * Keys are scripted as the headless run types them; an extended key is
 * written 256 + its scan code and queued as its two codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"
#include "console/virtual.h"
#include "tests/support/in_process.h"

namespace {

constexpr int kF1 = 256 + 59, kF2 = 256 + 60, kF5 = 256 + 63;

std::vector<int> offered;   // the scan codes the hook was offered, in order
std::vector<int> inside;    // what getch gave the hook while it ran
int take = 60;              // the scan code the hook takes
bool read_inside = false;   // the hook reads two codes itself
bool throw_inside = false;  // the hook throws

// The hook under test: notes what it is offered, takes one scan code.
bool hook(int scan) {
    offered.push_back(scan);
    if (throw_inside) throw std::string("out of the hook");
    if (read_inside) {
        inside.push_back(con::getch());
        inside.push_back(con::getch());
    }
    return scan == take;
}

class KeyHook : public ::testing::Test {
   protected:
    void SetUp() override {
        con::console_reset();
        con::set_backend(&vb);
        offered.clear();
        inside.clear();
        take = 60;
        read_inside = throw_inside = false;
        con::set_key_hook(hook);
    }
    void TearDown() override {
        con::set_key_hook(nullptr);
        con::set_backend(nullptr);
        con::console_reset();
    }
    // Queues keys as the headless run types them.
    void type(std::initializer_list<int> keys) {
        for (int k : keys) {
            if (k >= 256) {
                vb.add_key(0);
                vb.add_key(k - 256, -1, true);
            } else {
                vb.add_key(k);
            }
        }
    }
    // Every code getch returns until the keys are used up.
    std::vector<int> codes() {
        std::vector<int> got;
        test::returns([&] {
            for (;;) got.push_back(con::getch());
        });
        return got;
    }
    con::VirtualBackend vb;
};

TEST_F(KeyHook, TakenKeyNeverReachesTheProgram) {
    type({'a', kF2, 'b'});
    EXPECT_EQ(codes(), (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(offered, (std::vector<int>{60}));
}

TEST_F(KeyHook, KeyNotTakenReachesTheProgramWholeAndIsOfferedOnce) {
    type({kF5, 'x'});
    EXPECT_EQ(codes(), (std::vector<int>{0, 63, 'x'}));
    EXPECT_EQ(offered, (std::vector<int>{63})) << "the scan code is not offered a second time";
}

TEST_F(KeyHook, PlainCodesAreNeverOffered) {
    type({'<', 59, 60, 13, 27});  // the scan codes of F1 and F2 typed as characters
    EXPECT_EQ(codes(), (std::vector<int>{'<', 59, 60, 13, 27}));
    EXPECT_TRUE(offered.empty());
}

TEST_F(KeyHook, HookIsNotCalledAgainWhileItRuns) {
    read_inside = true;
    type({kF2, kF2, 'x'});
    EXPECT_EQ(codes(), (std::vector<int>{'x'}));
    EXPECT_EQ(offered, (std::vector<int>{60}));
    EXPECT_EQ(inside, (std::vector<int>{0, 60})) << "the hook's own getch gets the key as it is";
}

TEST_F(KeyHook, KeyReportedByKbhitIsTakenAsItIs) {
    // As the ringing empties the buffer: while (kbhit()) getch();
    vb.add_key(0, 5);  // F2 and z typed during the pause
    vb.add_key(60, 0, true);
    vb.add_key('z', 0);
    std::vector<int> drained;
    con::delay(10);
    while (con::kbhit()) drained.push_back(con::getch());
    EXPECT_EQ(drained, (std::vector<int>{0, 60, 'z'}));
    EXPECT_TRUE(offered.empty());
}

TEST_F(KeyHook, KeyReportedByKbhitAndLeftIsOfferedToTheNextGetch) {
    // As the busy signal ends: while (!kbhit()) { ... } leave_key();
    vb.add_key(0, 5);  // F2 typed during the pause, then q
    vb.add_key(60, 0, true);
    vb.add_key('q', 0);
    con::delay(10);
    ASSERT_TRUE(con::kbhit());
    con::leave_key();
    EXPECT_EQ(con::getch(), 'q');
    EXPECT_EQ(offered, (std::vector<int>{60}));
}

TEST_F(KeyHook, KeyWaitingWithoutKbhitIsOfferedAfterAPause) {
    vb.add_key(0, 5);
    vb.add_key(60, 0, true);
    vb.add_key('q', 0);
    con::delay(10);  // the F2 arrives during the pause and waits in the buffer
    EXPECT_EQ(con::getch(), 'q');
    EXPECT_EQ(offered, (std::vector<int>{60}));
}

TEST_F(KeyHook, ExceptionOutOfTheHookLeavesItUsable) {
    throw_inside = true;
    type({kF2});
    EXPECT_THROW(con::getch(), std::string);
    throw_inside = false;
    type({kF1, 'y'});
    take = 59;
    EXPECT_EQ(con::getch(), 'y');
    EXPECT_EQ(offered, (std::vector<int>{60, 59}));
}

TEST_F(KeyHook, NoHookGivesBothCodes) {
    con::set_key_hook(nullptr);
    type({kF2});
    EXPECT_EQ(codes(), (std::vector<int>{0, 60}));
    EXPECT_TRUE(offered.empty());
}

TEST_F(KeyHook, LoneZeroIsReturnedAsItIs) {
    vb.add_key(0);
    EXPECT_EQ(codes(), (std::vector<int>{0}));
    EXPECT_TRUE(offered.empty());
}

}  // namespace

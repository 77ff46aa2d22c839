/*
 * Bounds and starts, each at its edge: the store reads a blob of exactly its
 * largest size and calls one byte more too large; a save holds exactly its
 * largest notebook, and a notebook one entry longer saves its newest that
 * many, so that what was saved always loads; a new round puts the story
 * back to exactly the state the program starts with, the number dialled
 * included; the store's files beside a blob are known by their names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/run.h"
#include "console/store.h"
#include "extras/reset.h"
#include "extras/save_format.h"
#include "extras/start.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"
#include "tests/support/story_state.h"
#include "tests/support/temp_folder.h"

namespace {

// The story as the program starts with it, taken before main runs (the
// game's state is constant-initialised, before any of this).
const test::StoryState kAtStart = test::take_state();

TEST(StoreBounds, ABlobOfTheLargestSizeIsReadAndOneByteMoreIsTooLarge) {
    con::set_program(kalmir::kProgram);
    const test::TempFolder dir("kalmir-bounds");
    const std::string file = dir.path() + "/blob";
    for (const size_t n :
         {con::kStoreMax - 1, con::kStoreMax, con::kStoreMax + 1, con::kStoreMax + 4096}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(test::write_file(file, std::string(n, 'x')));
        ASSERT_EQ(con::store_open("blob", file), con::StoreOpen::ready);
        std::string got;
        const con::StoreRead r = con::store_read("", &got);
        con::store_close();
        if (n <= con::kStoreMax) {
            EXPECT_EQ(r, con::StoreRead::blob);
            EXPECT_EQ(got.size(), n);
        } else {
            EXPECT_EQ(r, con::StoreRead::too_large);
            EXPECT_EQ(got, "");
        }
    }
}

// A notebook of `n` entries, each short.
std::vector<kalmir::Entry> entries(size_t n) {
    std::vector<kalmir::Entry> z;
    for (size_t i = 0; i < n; ++i) z.push_back({"Odkaz", std::to_string(i)});
    return z;
}

TEST(SaveBounds, TheLongestNotebookASaveHoldsLoadsAndOneMoreKeepsTheNewest) {
    for (const size_t n : {kalmir::kMaxEntries - 1, kalmir::kMaxEntries, kalmir::kMaxEntries + 1,
                           kalmir::kMaxEntries + 200}) {
        SCOPED_TRACE(n);
        kalmir::SavedStory u, back;
        u.sprava[2] = u.sprava[4] = 1;
        u.notebook = entries(n);
        ASSERT_EQ(kalmir::unpack_save(kalmir::pack_save(u), &back), nullptr)
            << "what the game saves, it loads";
        const size_t kept = std::min(n, kalmir::kMaxEntries);
        ASSERT_EQ(back.notebook.size(), kept);
        EXPECT_EQ(back.notebook.back().text, std::to_string(n - 1)) << "the newest kept";
        EXPECT_EQ(back.notebook.front().text, std::to_string(n - kept)) << "and those before";
    }
}

// The program started, then a story: calls, a message, a number dialled,
// an ending; then a new round.
TEST(NewRound, PutsTheStoryBackAsTheProgramStartsWithIt) {
    con::VirtualBackend vb;
    test::InProcess game(vb);
    std::string err;
    ASSERT_TRUE(game.keys(" t111111rupert slade<Enter> t244442eex 498269<Enter>", &err)) << err;
    game.play();
    ASSERT_NE(test::take_state(), kAtStart) << "the story moved";
    ASSERT_EQ(std::string(kalmir::cislo), "244-442") << "the number dialled last";
    kalmir::koniec = 1;
    kalmir::reset_story();
    const test::StoryState now = test::take_state();
    EXPECT_EQ(std::memcmp(now.cislo, kAtStart.cislo, sizeof now.cislo), 0)
        << "the number dialled: '" << std::string(now.cislo, sizeof now.cislo).c_str() << "'";
    EXPECT_TRUE(now == kAtStart) << "every variable of the story as at the start";
}

// The names a store gives the files beside a blob, wherever they lie, and
// the blob itself, which is not beside itself.
TEST(StoreBeside, KnowsTheFilesBesideABlobByTheirNames) {
    con::set_program(kalmir::kProgram);
    const test::TempFolder dir("kalmir-bounds");
    const std::string place = dir.path() + "/save";
    struct {
        const char* name;
        bool beside;
    } const cases[] = {
        {"save", false},         {"other", false},          {"save.lock", true},
        {"save.previous", true}, {"save.bad", true},        {"save.bad.12", true},
        {"save.bad.x", false},   {"save.tmp-a1B2c3", true}, {"save.tmp-a1", false},
        {"notes.lock", true},    {".lock", false},          {"x.previous", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(con::store_beside(place, dir.path() + "/" + c.name), c.beside) << c.name;
}

}  // namespace

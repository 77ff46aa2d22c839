/*
 * The transcript's file through the real program: a file of the saved story
 * is refused, whatever name it goes by; a pipe without a reader is refused
 * at once; a write that fails is told once and the play goes on; a program
 * that refuses to start makes no file; an English game writes its texts in
 * English. Each case in a state folder of its own (XDG_STATE_HOME).
 *
 * ExtrasTranscript looks at the game's pop-up; its name leaves it out of the
 * run under --classic, which shows none.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "extras/save_format.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "tests/e2e/harness.h"
#include "tests/support/files.h"
#include "tests/support/po.h"
#include "tests/support/temp_folder.h"

namespace {

// A call that changes the story (RUPERT's message recorded), then quitting.
const std::string kCall = " t111111rupert slade<Enter> <Esc>a";

// A folder of its own for a case under $TMPDIR, its state folder under it;
// removed at the end, however the case ends.
class Folder {
   public:
    Folder() : own_("kalmir-transcript"), dir(own_.path()) {
        ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    }
    ~Folder() { ::unsetenv("XDG_STATE_HOME"); }

   private:
    test::TempFolder own_;

   public:
    const std::string dir;
};

// What the transcript is made to be, beside the save `$S` (a shell line).
struct OfTheSave {
    const char* name;
    const char* make;  // makes $T, the transcript's path
};

// Names the case by its label where a failure prints it.
void PrintTo(const OfTheSave& c, std::ostream* os) { *os << c.name; }

class TranscriptOfTheSave : public ::testing::TestWithParam<OfTheSave> {};

TEST_P(TranscriptOfTheSave, IsRefusedAndTheSaveStaysWhole) {
    Folder f;
    const std::string save = f.dir + "/save", t = f.dir + "/t";
    kalmir::SavedStory fresh;  // a story at its start, saved as the game saves it
    fresh.sprava[kalmir::kRupertReport] = fresh.sprava[kalmir::kMilanReport] = 1;
    ASSERT_TRUE(test::write_file(save, kalmir::pack_save(fresh)));
    const std::string before = test::read_file(save);
    ::setenv("S", save.c_str(), 1);
    ::setenv("T", t.c_str(), 1);
    ASSERT_EQ(std::system(GetParam().make), 0);
    const std::string path =
        test::read_file(t + ".path").empty() ? t : test::read_file(t + ".path");
    const e2e::Run run = e2e::exec_kalmir(
        {"--headless", "--save", save, "--transcript", path, "--keys", " a" + kCall});
    ::unsetenv("S");
    ::unsetenv("T");
    EXPECT_EQ(run.status, 2) << path;
    EXPECT_EQ(run.out, "") << "refused before the screen starts";
    EXPECT_EQ(test::read_file(save), before) << "nothing appended to the save";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TranscriptOfTheSave, ::testing::Values(
    // The file's own names ($T.path holds the name the transcript is given).
    OfTheSave{"the_save",           "printf %s \"$S\" > \"$T.path\""},
    OfTheSave{"its_lock",           "printf %s \"$S.lock\" > \"$T.path\""},
    OfTheSave{"a_temporary_file",   "printf %s \"$S.tmp-Ab12Cd\" > \"$T.path\""},
    OfTheSave{"the_previous_story", "printf %s \"$S.previous\" > \"$T.path\""},
    OfTheSave{"the_bad_one",        "printf %s \"$S.bad.2\" > \"$T.path\""},
    OfTheSave{"through_a_dot",      "printf %s \"$(dirname \"$S\")/./save\" > \"$T.path\""},
    // Other names of the same file.
    OfTheSave{"a_symbolic_link",    "ln -s \"$S\" \"$T\""},
    OfTheSave{"a_hard_link",        "ln \"$S\" \"$T\""},
    OfTheSave{"a_link_to_the_lock", "ln -s \"$S.lock\" \"$T\""}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

TEST(Transcript, TheDefaultSaveIsRefusedToo) {
    Folder f;
    const std::string save = f.dir + "/state/kalmir/save";
    ASSERT_EQ(std::system(("mkdir -p '" + f.dir + "/state/kalmir'").c_str()), 0);
    for (const std::string& t : {save, save + ".lock"}) {
        const e2e::Run run = e2e::exec_kalmir({"--transcript", t, "--headless", "--keys", " "});
        EXPECT_EQ(run.status, 2) << t;
        struct stat st;
        EXPECT_NE(::lstat(t.c_str(), &st), 0) << t << " made";
    }
}

// While --save names another file, the state folder's save is still a save
// of ours: none of its files (by name, spelt otherwise, or by a hard link
// made before the start) takes a transcript, and the default save stays
// whole for the next start to read.
TEST(Transcript, TheStateFolderSaveIsRefusedWhileAnotherIsInUse) {
    Folder f;
    const std::string k = f.dir + "/state/kalmir", save = k + "/save";
    ASSERT_EQ(std::system(("mkdir -p '" + k + "'").c_str()), 0);
    kalmir::SavedStory fresh;  // a story at its start, saved as the game saves it
    fresh.sprava[2] = fresh.sprava[4] = 1;
    ASSERT_TRUE(test::write_file(save, kalmir::pack_save(fresh)));
    const std::string before = test::read_file(save);
    ASSERT_EQ(::link(save.c_str(), (f.dir + "/hard").c_str()), 0);
    for (const std::string& t :
         {save, save + ".lock", k + "/../kalmir/save", save + ".previous", f.dir + "/hard"}) {
        const e2e::Run run = e2e::exec_kalmir(
            {"--headless", "--save", f.dir + "/other", "--transcript", t, "--keys", kCall});
        EXPECT_EQ(run.status, 2) << t;
        EXPECT_EQ(run.out, "") << t << ": refused before the screen starts";
        EXPECT_EQ(test::read_file(save), before) << t << ": the default save as it was";
    }
    // And the next start reads it as it was saved (one that reads saves).
    if (e2e::under_classic()) return;
    const e2e::Run next = e2e::exec_kalmir({"--headless", "--save", save, "--keys", " "});
    EXPECT_NE(next.out.find("Pokracovat v ulozenej hre ? (a/n)"), std::string::npos) << next.out;
}

TEST(Transcript, APipeWithoutAReaderIsRefusedAtOnce) {
    Folder f;
    const std::string fifo = f.dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const e2e::Run run = e2e::exec_kalmir({"--headless", "--keys", " ", "--transcript", fifo});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(Transcript, NoFileIsMadeWhenTheProgramRefusesToStart) {
    Folder f;
    const std::string t = f.dir + "/t.txt";
    // Without --headless the program needs a terminal, which a pipe is not.
    const e2e::Run run = e2e::exec_kalmir({"--transcript", t});
    EXPECT_NE(run.status, 0);
    struct stat st;
    EXPECT_NE(::lstat(t.c_str(), &st), 0) << "a transcript made by a program that never played";
    // A game that plays makes it with its first entry.
    EXPECT_EQ(e2e::exec_kalmir({"--headless", "--transcript", t, "--keys", kCall}).status, 0);
    EXPECT_NE(test::read_file(t).find("] Informacie\n RUPERT SLADE\n"), std::string::npos)
        << test::read_file(t);
}

TEST(Transcript, UnderClassicAWriteErrorChangesNothingOnTheScreen) {
    const std::string keys = " t111111rupert slade<Enter> t111111milan orr<Enter>";
    const e2e::Run plain = e2e::play(keys, true, true, {"--classic"});
    const e2e::Run full = e2e::play(keys, true, true, {"--classic", "--transcript", "/dev/full"});
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.out, plain.out);
}

TEST(Transcript, AnEnglishGameNotesItsTextsInEnglish) {
    Folder f;
    const std::string t = f.dir + "/t.txt";
    const std::string en =
        po::translation(std::string(KALMIR_PO_DIR) + "/en.po", kalmir::texty[kalmir::kFredsCard]);
    ASSERT_FALSE(en.empty());
    const e2e::Run run = e2e::exec_kalmir(
        {"--headless", "--lang", "en", "--transcript", t, "--keys", " t244445cu 9557<Enter> "});
    EXPECT_EQ(run.status, 0);
    const std::string got = test::read_file(t);
    // The card's rows as the transcript writes them: one a line, no \r.
    std::string rows;
    for (char c : en)
        if (c != '\r') rows += c;
    EXPECT_NE(got.find(rows + "\n\n"), std::string::npos) << "JONES's card in English:\n" << got;
}

TEST(ExtrasTranscript, AWriteErrorIsToldOnceAndThePlayGoesOn) {
    const std::string first = " t111111rupert slade<Enter>";
    const e2e::Run told = e2e::play(first, false, false, {"--transcript", "/dev/full"});
    EXPECT_TRUE(told.shows("Prepis sa neda zapisat: dalsie zapisy v nom nebudu.")) << told.out;
    // A key closes it; the next call plays and tells nothing more.
    const e2e::Run on =
        e2e::play(first + "x t111111milan orr<Enter>", false, false, {"--transcript", "/dev/full"});
    EXPECT_EQ(on.status, 0);
    EXPECT_TRUE(on.shows("   - telefon 243-815")) << on.out;
    EXPECT_FALSE(on.shows("Prepis")) << on.out;
}

}  // namespace

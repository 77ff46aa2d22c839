/*
 * The transcript's file when what its name reaches changes after the start:
 * a file not there yet is made only with the first entry, so what stands at
 * its name then decides. A hard link to a save of ours made meanwhile is
 * refused, never appended to; a symbolic link to nothing yet, relative, is
 * made where the link points, whatever the current folder; a file that
 * cannot be made any more (its folder removed) is told once, and the game
 * goes on. In this process, on the virtual backend, each case in a folder
 * of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/transcript.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/cells.h"
#include "tests/support/recorder.h"

namespace {

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The words that tell the transcript has stopped.
const char kStopped[] = "Prepis sa neda zapisat: dalsie zapisy v nom nebudu.";

// How many of the screens shown tell `text` on some row, counting a run of
// screens that tell it as one.
int times_told(const test::Recorder& r, const std::string& text) {
    int n = 0;
    bool before = false;
    for (const con::Screen& s : r.shown) {
        bool now = false;
        for (int y = 1; y <= con::kRows; ++y)
            now = now || test::row_text(s, y, 1, con::kCols).find(text) != std::string::npos;
        n += now && !before;
        before = now;
    }
    return n;
}

class TranscriptFile : public ::testing::Test {
   protected:
    void TearDown() override {
        kalmir::open_transcript("");
        kalmir::set_game_options(kalmir::GameOptions{});
    }
    test::Recorder vb_;
    test::TempFolder dir_{"kalmir-transcript-file"};
};

// The save in use and the state folder's own, each linked as the
// transcript's name after the transcript was opened.
TEST_F(TranscriptFile, AHardLinkToASaveMadeAfterTheStartIsNeverAppendedTo) {
    test::InProcess game(vb_);  // the program known, as main() makes it
    const std::string state = std::getenv("XDG_STATE_HOME");
    ASSERT_EQ(::mkdir((state + "/kalmir").c_str(), 0700), 0);
    for (const std::string& save : {dir_.path() + "/save", state + "/kalmir/save"}) {
        SCOPED_TRACE(save);
        kalmir::GameOptions o;
        o.save = dir_.path() + "/save";
        kalmir::set_game_options(o);
        ASSERT_TRUE(test::write_file(save, "KALMIR\x1a\n saved"));
        const std::string t = dir_.path() + "/t";
        ::unlink(t.c_str());
        ASSERT_EQ(kalmir::open_transcript(t.c_str()), 0) << "not there yet: taken";
        ASSERT_EQ(::link(save.c_str(), t.c_str()), 0);
        vb_.add_key(' ');  // closes the line that tells it
        kalmir::note("Informacie", (" RUPERT SLADE, " + save).c_str());  // no repeat
        EXPECT_EQ(test::read_file(save), "KALMIR\x1a\n saved") << "the save as it was";
        EXPECT_FALSE(kalmir::transcribing());
        EXPECT_EQ(vb_.keys_left(), 0u) << "told, with a key to read it";
    }
}

TEST_F(TranscriptFile, ADanglingRelativeLinkIsMadeWhereItPoints) {
    test::InProcess game(vb_);
    const std::string sub = dir_.path() + "/sub", elsewhere = dir_.path() + "/elsewhere";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("out.txt", (sub + "/t").c_str()), 0);
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(elsewhere.c_str()), 0);  // a current folder with no link in it
    const int opened = kalmir::open_transcript((sub + "/t").c_str());
    kalmir::note("Informacie", " RUPERT SLADE");
    const bool wrong = exists(elsewhere + "/out.txt");
    ASSERT_EQ(::chdir(here), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(wrong) << "made in the current folder instead";
    EXPECT_NE(test::read_file(sub + "/out.txt").find("] Informacie\n RUPERT SLADE\n"),
              std::string::npos)
        << "made beside the link, where it points";
}

TEST_F(TranscriptFile, AFolderRemovedAfterTheStartIsToldOnce) {
    test::InProcess game(vb_);
    const std::string sub = dir_.path() + "/sub";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    ASSERT_EQ(kalmir::open_transcript((sub + "/t").c_str()), 0);
    ASSERT_EQ(::rmdir(sub.c_str()), 0);
    vb_.add_key(' ');
    EXPECT_TRUE(game.play([] { kalmir::note("Informacie", " RUPERT SLADE"); }));
    EXPECT_FALSE(kalmir::transcribing());
    EXPECT_EQ(vb_.keys_left(), 0u) << "told, with a key to read it";
    // The next entry tells nothing (it would wait for a key that is not there).
    EXPECT_TRUE(game.play([] { kalmir::note("Informacie", " MILAN ORR"); }));
    EXPECT_EQ(times_told(vb_, kStopped), 1);
    EXPECT_FALSE(exists(sub));
}

}  // namespace

/*
 * The save's options through the real program's headless run, each case in
 * a state folder of its own (XDG_STATE_HOME): what is written where, what is
 * refused before the game starts, and what the screen says.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/files.h"

namespace {

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// A call that changes the story (RUPERT's message recorded), then quitting.
const std::string kCall = " t111111rupert slade<Enter> <Esc>a";

struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the folder of the case
    int status;
    bool save_file;     // @/save written
    bool state_folder;  // @/state/kalmir made
};

// Names the case by its label where a failure prints it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ExtrasSaveOptions : public ::testing::TestWithParam<Case> {};

TEST_P(ExtrasSaveOptions, WriteWhereAndOnlyWhereTheyShould) {
    char dir[] = "/tmp/kalmir-opts-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string d = dir;
    ::setenv("XDG_STATE_HOME", (d + "/state").c_str(), 1);
    std::vector<std::string> args = {"--headless", "--keys", kCall};
    for (std::string a : GetParam().args) {
        const size_t at = a.find('@');
        if (at != std::string::npos) a.replace(at, 1, d + "/save");
        args.push_back(a);
    }
    const e2e::Run run = e2e::exec_kalmir(args);
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(exists(d + "/save"), GetParam().save_file);
    EXPECT_EQ(exists(d + "/state/kalmir"), GetParam().state_folder);
    EXPECT_EQ(std::system(("rm -rf '" + d + "'").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrasSaveOptions,
    ::testing::Values(
        Case{"save_file", {"--save", "@"}, 0, true, false},
        Case{"save_file_with_equals", {"--save=@"}, 0, true, false},
        Case{"headless_alone_saves_nothing", {}, 0, false, false},
        Case{"no_save", {"--no-save"}, 0, false, false},
        Case{"classic_saves_nothing", {"--classic", "--save", "@"}, 0, false, false},
        Case{"new_and_continue", {"--new", "--continue", "--save", "@"}, 2, false, false},
        Case{"save_and_no_save", {"--save", "@", "--no-save"}, 2, false, false},
        Case{"continue_and_no_save", {"--continue", "--no-save"}, 2, false, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The screen of a start on `save` with `keys` after the introduction.
e2e::Run start(const std::string& save, const std::string& keys, const std::string& more = "") {
    std::vector<std::string> args = {"--headless", "--save", save, "--keys", " " + keys};
    if (!more.empty()) args.push_back(more);
    e2e::Run run = e2e::exec_kalmir(args);
    for (size_t b = 0, e; (e = run.out.find('\n', b)) != std::string::npos && run.rows.size() < 25;
         b = e + 1)
        run.rows.push_back(run.out.substr(b, e - b));
    return run;
}

TEST(ExtrasSaveScreens, QuestionBadSaveAndNewStoryAsThePlayerSeesThem) {
    char dir[] = "/tmp/kalmir-screens-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string save = std::string(dir) + "/save";
    ASSERT_EQ(e2e::exec_kalmir({"--headless", "--save", save, "--keys", kCall}).status, 0);
    // The question, in the quit question's pop-up and colours.
    e2e::Run q = start(save, "");
    EXPECT_EQ(q.row(6), "                  ║  Pokracovat v ulozenom pribehu ? (a/n)  ║");
    // "a": the message still waits; "n": a new story, the old one kept aside.
    EXPECT_TRUE(e2e::announces(start(save, "a")));
    e2e::Run n = start(save, "n");
    EXPECT_FALSE(e2e::announces(n));
    EXPECT_TRUE(n.shows("Mozes urobit"));
    EXPECT_TRUE(exists(save + ".previous"));
    EXPECT_FALSE(exists(save));
    // Quit before the new story changed: the old one is offered again.
    EXPECT_TRUE(start(save, "").shows("Pokracovat v ulozenom pribehu ? (a/n)"));
    // A bad save: one line, the file aside, and after a key a new story.
    std::ofstream(save) << std::string("KALMIR\x1a\n\x01\x00", 10);  // the header, cut short
    e2e::Run bad = start(save, "");
    EXPECT_TRUE(bad.shows("Subor save je skrateny (odlozeny ako save.bad): novy pribeh."))
        << bad.out;
    EXPECT_TRUE(exists(save + ".bad"));
    EXPECT_EQ(std::system((std::string("rm -rf '") + dir + "'").c_str()), 0);
}

// ---------------------------------------------------------------------------
// What --save names: a file of the player's is refused unless it is a save.

// What stands at a path: its kind, inode and bytes, to see that nothing
// was renamed, replaced or written.
std::string what_stands(const std::string& p) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return "nothing";
    const std::string bytes = S_ISREG(st.st_mode) ? test::read_file(p) : "";
    return std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " + bytes;
}

struct Target {
    const char* name;
    const char* make;  // shell that makes what stands at $T (the file --save names)
    int status;
};

// Names the case by its label where a failure prints it.
void PrintTo(const Target& c, std::ostream* os) { *os << c.name; }

class ExtrasSaveTarget : public ::testing::TestWithParam<Target> {};

TEST_P(ExtrasSaveTarget, IsRefusedUnlessItIsOurs) {
    char dir[] = "/tmp/kalmir-target-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string d = dir, t = d + "/named";
    ::setenv("XDG_STATE_HOME", (d + "/state").c_str(), 1);
    ::setenv("T", t.c_str(), 1);
    if (std::system(GetParam().make) != 0) {
        ::unsetenv("T");
        ::unsetenv("XDG_STATE_HOME");
        std::system(("rm -rf '" + d + "'").c_str());
        GTEST_SKIP() << "cannot make it here: " << GetParam().make;
    }
    const std::string before = what_stands(t);
    const e2e::Run run = e2e::exec_kalmir({"--headless", "--save", t, "--keys", kCall});
    EXPECT_EQ(run.status, GetParam().status);
    if (GetParam().status == 2) {
        EXPECT_EQ(run.out, "") << "refused before the screen starts";
        EXPECT_EQ(what_stands(t), before) << "nothing renamed, replaced or written";
        EXPECT_FALSE(exists(t + ".bad"));
        EXPECT_FALSE(exists(t + ".lock"));
    }
    ::unsetenv("T");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(std::system(("rm -rf '" + d + "'").c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrasSaveTarget,
    ::testing::Values(Target{"folder", "mkdir \"$T\"", 2},
                      // What /dev/null is, made in the case's own folder: a
                      // regression must not rename the machine's own.
                      Target{"device", "mknod \"$T\" c 1 3 2>/dev/null", 2},
                      Target{"fifo", "mkfifo \"$T\"", 2},
                      Target{"symbolic_link", "echo x > \"$T.real\" && ln -s \"$T.real\" \"$T\"",
                             2},
                      Target{"a_players_file", "echo 'my notes' > \"$T\"", 2},
                      Target{"empty_file", ": > \"$T\"", 2}, Target{"missing", "true", 0},
                      // A save of ours, even a damaged one, is the game's to use.
                      Target{"a_save", "printf 'KALMIR\\032\\n\\001' > \"$T\"", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ExtrasSaveTarget, AFileInTheStateFolderThatIsNoSaveIsMovedAsideAsThere) {
    char dir[] = "/tmp/kalmir-target-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string d = dir, save = d + "/state/kalmir/save";
    ::setenv("XDG_STATE_HOME", (d + "/state").c_str(), 1);
    ASSERT_EQ(std::system(("mkdir -p '" + d + "/state/kalmir' && echo x > '" + save + "'").c_str()),
              0);
    const e2e::Run run = e2e::exec_kalmir({"--headless", "--save", save, "--keys", " " + kCall});
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(exists(save + ".bad"));
    EXPECT_EQ(std::system(("rm -rf '" + d + "'").c_str()), 0);
}

}  // namespace

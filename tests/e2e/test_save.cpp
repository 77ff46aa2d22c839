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
#include "tests/support/temp_folder.h"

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
    const test::TempFolder dir("kalmir-opts");
    const std::string d = dir.path();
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
    const test::TempFolder dir("kalmir-screens");
    const std::string save = dir.path() + "/save";
    ASSERT_EQ(e2e::exec_kalmir({"--headless", "--save", save, "--keys", kCall}).status, 0);
    // The question, in the quit question's pop-up and colours.
    e2e::Run q = start(save, "");
    EXPECT_EQ(q.row(6), "                    ║  Pokracovat v ulozenej hre ? (a/n)  ║");
    // "a": the message still waits; "n": a new story, the old one kept aside.
    EXPECT_TRUE(e2e::announces(start(save, "a")));
    e2e::Run n = start(save, "n");
    EXPECT_FALSE(e2e::announces(n));
    EXPECT_TRUE(n.shows("Mozes urobit"));
    EXPECT_TRUE(exists(save + ".previous"));
    EXPECT_FALSE(exists(save));
    // Quit before the new story changed: the old one is offered again.
    EXPECT_TRUE(start(save, "").shows("Pokracovat v ulozenej hre ? (a/n)"));
    // A bad save: one line, the file aside, and after a key a new story.
    std::ofstream(save) << std::string("KALMIR\x1a\n\x01\x00", 10);  // the header, cut short
    e2e::Run bad = start(save, "");
    EXPECT_TRUE(
        bad.shows("Subor save je skrateny (odlozeny ako save.bad): hra zacina od zaciatku."))
        << bad.out;
    EXPECT_TRUE(exists(save + ".bad"));
}

// A bad save in the state folder whose name is longer than the screen is
// wide: its line is told within the screen, and the game starts.
TEST(ExtrasSaveScreens, ABadSaveWithALongNameIsToldWithinTheScreen) {
    const std::string k = std::string(std::getenv("XDG_STATE_HOME")) + "/kalmir";
    ASSERT_EQ(::mkdir(k.c_str(), 0700), 0);
    const std::string name(120, 'n'), save = k + "/" + name;
    ASSERT_TRUE(test::write_file(save, "not a save"));
    const e2e::Run run = start(save, "");
    EXPECT_EQ(run.status, 0) << run.out;
    // The name, wider than a row, stands on rows of its own below "Subor".
    EXPECT_TRUE(run.shows("  Subor  ")) << run.out;
    EXPECT_TRUE(run.shows(name.substr(0, 74))) << run.out;
    EXPECT_TRUE(exists(save + ".bad")) << "moved aside as the line tells";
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
    // Shell that makes what stands at $T (the file --save names), in the
    // case's folder $D; the state folder $K holds a save and its lock.
    const char* make;
    int status;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class ExtrasSaveTarget : public ::testing::TestWithParam<Target> {};

TEST_P(ExtrasSaveTarget, IsRefusedUnlessItIsOurs) {
    const test::TempFolder dir("kalmir-target");
    const std::string d = dir.path(), k = d + "/state/kalmir";
    ::setenv("XDG_STATE_HOME", (d + "/state").c_str(), 1);
    ASSERT_EQ(std::system(("mkdir -p '" + k + "'").c_str()), 0);
    ASSERT_EQ(e2e::exec_kalmir({"--headless", "--save", k + "/save", "--keys", kCall}).status, 0);
    ASSERT_TRUE(exists(k + "/save") && exists(k + "/save.lock"));
    ::setenv("D", d.c_str(), 1);
    ::setenv("K", k.c_str(), 1);
    ::setenv("T", (d + "/named").c_str(), 1);
    const int made = std::system(GetParam().make);
    const std::string t =
        test::read_file(d + "/t.path").empty() ? d + "/named" : test::read_file(d + "/t.path");
    for (const char* v : {"D", "K", "T"}) ::unsetenv(v);
    if (made != 0) {
        ::unsetenv("XDG_STATE_HOME");
        GTEST_SKIP() << "cannot make it here: " << GetParam().make;
    }
    const std::string before = what_stands(t), save = what_stands(k + "/save");
    const e2e::Run run = e2e::exec_kalmir({"--headless", "--save", t, "--keys", kCall});
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(run.status, GetParam().status) << t;
    if (GetParam().status == 2) {
        EXPECT_EQ(run.out, "") << "refused before the screen starts";
        EXPECT_EQ(what_stands(t), before) << "nothing renamed, replaced or written";
        EXPECT_FALSE(exists(t + ".bad"));
        EXPECT_FALSE(exists(t + ".lock") && t.find(".lock") == std::string::npos);
        EXPECT_FALSE(exists(t + ".lock.lock"));
        EXPECT_EQ(what_stands(k + "/save"), save) << "the state folder's save as it was";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrasSaveTarget,
    ::testing::Values(Target{"folder", "mkdir \"$T\"", 2},
                      // What /dev/null is, made in the case's own folder: a
                      // regression must not rename the machine's own.
                      Target{"device", "mknod \"$T\" c 1 3 2>/dev/null", 2},
                      Target{"fifo", "mkfifo \"$T\"", 2},
                      Target{"symbolic_link", "echo x > \"$T.real\" && ln -s \"$T.real\" \"$T\"", 2},
                      Target{"a_players_file", "echo 'my notes' > \"$T\"", 2},
                      Target{"empty_file", ": > \"$T\"", 2}, Target{"missing", "true", 0},
                      // A save of ours, even a damaged one, is the game's to use.
                      Target{"a_save", "printf 'KALMIR\\032\\n\\001' > \"$T\"", 0},
                      // The state folder's own save, by its own name: the same store.
                      Target{"the_default_save", "printf %s \"$K/save\" > \"$D/t.path\"", 0},
                      // The files kept beside a save, in the state folder and
                      // wherever they lie, by name or by a hard link.
                      Target{"the_lock", "printf %s \"$K/save.lock\" > \"$D/t.path\"", 2},
                      Target{"the_previous", "cp \"$K/save\" \"$K/save.previous\" && printf %s \"$K/save.previous\" > \"$D/t.path\"", 2},
                      Target{"one_put_aside", "cp \"$K/save\" \"$K/save.bad\" && printf %s \"$K/save.bad\" > \"$D/t.path\"", 2},
                      Target{"the_second_aside", "cp \"$K/save\" \"$K/save.bad.2\" && printf %s \"$K/save.bad.2\" > \"$D/t.path\"", 2},
                      Target{"a_temporary", "cp \"$K/save\" \"$K/save.tmp-a1B2c3\" && printf %s \"$K/save.tmp-a1B2c3\" > \"$D/t.path\"", 2},
                      Target{"not_there_yet_aside", "printf %s \"$K/save.bad.7\" > \"$D/t.path\"", 2},
                      Target{"a_lock_elsewhere", "cp \"$K/save\" \"$T\" && : > \"$T.lock\" && printf %s \"$T.lock\" > \"$D/t.path\"", 2},
                      Target{"a_link_to_the_save", "ln \"$K/save\" \"$T\"", 2},
                      Target{"a_link_to_the_lock", "ln \"$K/save.lock\" \"$T\"", 2},
                      Target{"the_lock_spelt_otherwise", "printf %s \"$K/../kalmir/save.lock\" > \"$D/t.path\"", 2}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

// A file in the state folder is the game's, whatever its name and however
// the path is spelt: one that is no save is moved aside there (and the
// next start, told so, begins a new story), never refused as a player's.
TEST(ExtrasSaveTarget, AFileInTheStateFolderThatIsNoSaveIsMovedAsideAsThere) {
    for (const char* name : {"save", "other", "./other", "../kalmir/other", "/other"}) {
        SCOPED_TRACE(name);
        const test::TempFolder dir("kalmir-target");
        const std::string k = dir.path() + "/state/kalmir", save = k + "/" + name;
        ::setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
        ASSERT_EQ(std::system(("mkdir -p '" + k + "' && echo x > '" + save + "'").c_str()), 0);
        const e2e::Run run =
            e2e::exec_kalmir({"--headless", "--save", save, "--keys", " " + kCall});
        ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(exists(save + ".bad"));
    }
}

// Under --classic nothing is read or saved, so what --save names is never
// looked at: a folder, a player's file or a lock plays the original.
TEST(ExtrasSaveTarget, UnderClassicNothingNamedIsLookedAt) {
    const test::TempFolder dir("kalmir-target");
    const std::string d = dir.path();
    ASSERT_EQ(std::system(("mkdir '" + d + "/folder' && echo notes > '" + d + "/notes'").c_str()),
              0);
    for (const std::string& t : {d + "/folder", d + "/notes", d + "/x.lock"}) {
        const e2e::Run run =
            e2e::exec_kalmir({"--headless", "--classic", "--save", t, "--keys", " "});
        EXPECT_EQ(run.status, 0) << t;
        EXPECT_NE(run.out.find("Mozes urobit"), std::string::npos) << t << "\n" << run.out;
    }
    EXPECT_EQ(test::read_file(d + "/notes"), "notes\n");
}

}  // namespace

/*
 * What the program offers beyond the original, through the real program:
 * F1 and F2 at a wait leave the whole run as it was; --transcript writes the
 * notebook's entries to a file and refuses a path it cannot open before
 * anything is played; --classic leaves F1 and F2 to the game, as the
 * original had them.
 *
 * The suites ExtrasNotebook and ExtrasHelp press F1 and F2: their names
 * begin with Extras, which leaves them out when the whole e2e suite runs
 * again with --classic.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

// A fresh temporary file in a folder of its own that goes with it (the
// file exists, empty).
struct TempFile {
    test::TempFolder dir{"kalmir-e2e"};
    const std::string path = dir.path() + "/file";
    TempFile() { test::write_file(path, ""); }
};

TEST(ExtrasNotebook, F2AndF1AtTheMenuLeaveTheRunAsItWas) {
    const std::string k = " t111111rupert slade<Enter> ";
    const e2e::Run plain = e2e::play(k, true, true);
    for (const char* keys : {"<F2><Esc>", "<F2><F2>", "<F1> ", "<F2><Up><Esc><F1><Esc>"}) {
        const e2e::Run r = e2e::play(k + keys, true, true);
        EXPECT_EQ(r.out, plain.out) << keys;
    }
}

TEST(ExtrasNotebook, F2InAQuestionBoxKeepsWhatWasTyped) {
    const e2e::Run plain = e2e::play(" t111111rupert slade<Enter>", true, true);
    const e2e::Run r = e2e::play(" t111111rupert<F2><Esc> sl<F1><Enter>ade<Enter>", true, true);
    EXPECT_EQ(r.rows, plain.rows);
    EXPECT_EQ(r.attrs, plain.attrs);
    EXPECT_EQ(r.cursor, plain.cursor);
    EXPECT_EQ(e2e::pauses(r), e2e::pauses(plain)) << "the same pauses, the same draws";
}

TEST(ExtrasNotebook, F2ShowsWhatDirectoryAssistanceSaid) {
    const e2e::Run r = e2e::play(" t111111rupert slade<Enter> <F2>");
    EXPECT_TRUE(r.shows("  Zapisnik ")) << r.out;
    EXPECT_TRUE(r.shows(" Informacie "));
    EXPECT_TRUE(r.shows("  RUPERT SLADE "));
    EXPECT_TRUE(r.shows("    - telefon 812-224 "));
}

TEST(ExtrasNotebook, F2DuringTheRingingIsThrownAwayWithTheOtherKeys) {
    const e2e::Run plain = e2e::play(" t111111milan orr<Enter>", true, true);
    const e2e::Run r =
        e2e::play(" t111111<wait 1500><F2><wait 0><F1><wait 0>xmilan orr<Enter>", true, true);
    EXPECT_EQ(r.out, plain.out);
}

TEST(ExtrasHelp, F1F2AndF3EndTheBusySignalAndOpenTheirWindowsAtTheMenu) {
    for (const char* key : {"<F1>", "<F2>", "<F3>"}) {
        const e2e::Run at_menu = e2e::play(std::string(" ") + key, true);
        ASSERT_NE(at_menu.rows, e2e::play(" ", true).rows) << key << " opens no window";
        const e2e::Run busy = e2e::play(std::string(" t111112") + key, true);
        EXPECT_EQ(busy.rows, at_menu.rows) << key;
        EXPECT_EQ(busy.attrs, at_menu.attrs) << key;
    }
}

TEST(ExtrasHelp, F1ShowsTheKeysInItsWindow) {
    const e2e::Run r = e2e::play(" <F1>", true);
    EXPECT_TRUE(r.shows("  Pomoc "));
    for (const char* k : {"T - telefonovat", "F1 ", "F2 ", "F3 ", "Esc", "Enter", "uklada"})
        EXPECT_TRUE(r.shows(k)) << k;
    EXPECT_EQ(r.attr(20, 8), 0x30) << "black on cyan";
}

TEST(Transcript, RoadOfTwoCallsIsWrittenAsItHappens) {
    const TempFile file;
    const std::string& path = file.path;
    const e2e::Run r = e2e::exec_kalmir({"--headless", "--keys",
                                         " t111111rupert slade<Enter> o t812224gallop<Enter>",
                                         "--transcript", path});
    EXPECT_EQ(r.status, 0);
    const std::string t = test::read_file(path);
    const size_t a = t.find("] Informacie\n RUPERT SLADE\n   - telefon 812-224\n\n");
    const size_t b = t.find("] Odkaz\n   Ahoj Roy,\n mam pre teba novinky.");
    const size_t c = t.find("] Rupert Slade\n   Ahoj Roy,\n ide o to, aby GLEN KESLER");
    EXPECT_NE(a, std::string::npos) << t;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(c, std::string::npos) << t;
    EXPECT_EQ(t.find('\r'), std::string::npos) << "plain lines";
    EXPECT_EQ(t.rfind("[20", 0), 0u) << "each entry begins with its date and time";
}

TEST(Transcript, IsAppendedToAndKeptUnderClassic) {
    const TempFile file;
    const std::string& path = file.path;
    { std::ofstream(path) << "before\n"; }
    e2e::exec_kalmir(
        {"--headless", "--keys", " t111111milan orr<Enter> ", "--classic", "--transcript", path});
    const std::string t = test::read_file(path);
    EXPECT_EQ(t.rfind("before\n[", 0), 0u) << t;
    EXPECT_NE(t.find("] Informacie\n MILAN ORR\n   - telefon 243-815\n"), std::string::npos) << t;
}

TEST(Transcript, PathThatCannotBeOpenedStopsBeforeTheGame) {
    for (const char* path : {"/nonexistent-folder/t.txt", "/"}) {
        const e2e::Run r = e2e::exec_kalmir({"--headless", "--keys", " ", "--transcript", path});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "") << "nothing played";
    }
}

TEST(Classic, F1AndF2ReachTheGameAsOnTheOriginal) {
    // The menu takes both codes of each key as two keys that do nothing.
    const e2e::Run plain = e2e::play(" ", true, true, {"--classic"});
    EXPECT_EQ(e2e::play(" <F1><F2>", true, true, {"--classic"}).out, plain.out);
    // In a question box the editor reads an extended key whole and ignores it.
    const e2e::Run name = e2e::play(" t111111mil<F2><F1>an orr<Enter>", true, true, {"--classic"});
    EXPECT_TRUE(name.shows("   - telefon 243-815"));
    EXPECT_FALSE(name.shows("Zapisnik"));
}

TEST(Classic, DefaultPlaysTheSameWhereNoF1OrF2IsPressed) {
    const std::string road = " t111111rupert slade<Enter> o t812224gallop<Enter> z <Esc>n";
    // The default side without the arguments of the suite's run (which adds
    // --classic under e2e.classic): the program as it starts by default.
    const char* more = std::getenv("KALMIR_E2E_ARGS");
    const std::string saved = more ? more : "";
    ::unsetenv("KALMIR_E2E_ARGS");
    const e2e::Run by_default = e2e::play(road, true, true);
    if (more) ::setenv("KALMIR_E2E_ARGS", saved.c_str(), 1);
    EXPECT_EQ(by_default.out, e2e::play(road, true, true, {"--classic"}).out);
}

}  // namespace

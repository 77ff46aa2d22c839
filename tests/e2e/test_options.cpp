/*
 * The program's options, through the real program: help and version, the
 * checked speed factor, ASCII frames, arguments that are not options being
 * ignored as the game always ignored them, and the refusal to play without
 * a terminal. Then the failures that must not pass for success: a standard
 * output that cannot take what is printed, and memory running out; and the
 * headless run's memory, which stays the same however long a script waits.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

#include "console/run.h"
#include "tests/e2e/harness.h"

namespace {

using e2e::exec_kalmir;

TEST(Options, HelpPrintsUsageAndExitsZero) {
    e2e::Run r = exec_kalmir({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: kalmir"), std::string::npos);
    for (const char* opt : {"--mute", "--ascii", "--speed", "--headless", "--keys"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Options, VersionPrintsNameAndNumber) {
    e2e::Run r = exec_kalmir({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("kalmir ", 0), 0u) << r.out;
}

struct BadSpeed {
    const char* label;
    std::vector<std::string> args;
};

class SpeedRefused : public ::testing::TestWithParam<BadSpeed> {};

TEST_P(SpeedRefused, ExitsTwoWithoutPlaying) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--headless", "--keys", " "});
    e2e::Run r = exec_kalmir(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "nothing may be played with a bad speed";
}

INSTANTIATE_TEST_SUITE_P(Values, SpeedRefused,
                         ::testing::Values(BadSpeed{"zero", {"--speed", "0"}},
                                           BadSpeed{"above1000", {"--speed", "1001"}},
                                           BadSpeed{"negative", {"--speed", "-5"}},
                                           BadSpeed{"word", {"--speed", "fast"}},
                                           BadSpeed{"trailing", {"--speed", "10x"}},
                                           BadSpeed{"missing", {"--speed"}},
                                           BadSpeed{"emptyEquals", {"--speed="}}),
                         [](const auto& p) { return std::string(p.param.label); });

// Pauses of the log, in order, of one headless run with extra arguments.
std::vector<double> pauses(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--keys", " t7", "--log"};
    args.insert(args.end(), extra.begin(), extra.end());
    e2e::Run r = exec_kalmir(args);
    std::vector<double> p;
    for (size_t at = r.out.find(" pause "); at != std::string::npos;
         at = r.out.find(" pause ", at + 1))
        p.push_back(std::atof(r.out.c_str() + at + 7));
    return p;
}

TEST(Options, SpeedDividesEveryPause) {
    std::vector<double> normal = pauses({});
    std::vector<double> fast = pauses({"--speed", "10"});
    ASSERT_EQ(normal.size(), 15u) << "1 ms, then seven pulses of 70 and 60 ms";
    ASSERT_EQ(fast.size(), normal.size());
    for (size_t i = 0; i < normal.size(); ++i) EXPECT_DOUBLE_EQ(fast[i] * 10, normal[i]) << i;
    EXPECT_EQ(pauses({"--speed=10"}), fast);
}

TEST(Options, UnknownArgumentsAreIgnored) {
    e2e::Run plain = exec_kalmir({"--headless", "--keys", " z"});
    e2e::Run extra = exec_kalmir({"foo", "--headless", "-x", "--keys", " z", "--nonsense", "42"});
    EXPECT_EQ(extra.status, 0);
    EXPECT_EQ(extra.out, plain.out);
    EXPECT_NE(plain.out.find("Telefonny zoznam"), std::string::npos);
}

TEST(Options, AsciiDrawsFramesWithPlainCharacters) {
    e2e::Run r = exec_kalmir({"--headless", "--ascii", "--keys", " "});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("+========  Mozes urobit ========+"), std::string::npos) << r.out;
    for (unsigned char c : r.out) EXPECT_LT(c, 0x80) << "only ASCII with --ascii";
}

TEST(Options, MuteIsAccepted) {
    // The headless run has no speaker, so --mute shows only in the options
    // that reach the backends.
    std::vector<std::string> words = {"kalmir", "--headless", "--mute"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    EXPECT_TRUE(con::read_options(3, argv.data()).mute);
    EXPECT_FALSE(con::read_options(2, argv.data()).mute) << "not without the option";
    e2e::Run r = exec_kalmir({"--mute", "--headless", "--keys", " "});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("T - Telefonovat"), std::string::npos);
}

TEST(Options, WithoutATerminalThePlayIsRefused) {
    // Standard output is a pipe here: the terminal run refuses with its one
    // line on standard error and never writes a screen to the pipe.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--mute", "--speed", "1000"}, {"--ascii"}}) {
        e2e::Run r = exec_kalmir(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Options, UnreadableKeyScriptIsAnError) {
    for (const char* script : {"<Nope>", "abc<Esc", "<wait x>a", "<#300>"}) {
        e2e::Run r = exec_kalmir({"--headless", "--keys", script});
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_EQ(r.out, "") << script;
    }
}

// ---------------------------------------------------------------------------
// Failures reported, and the headless run's memory.

struct Outcome {
    int status = -1;
    std::string err;  // standard error
    long max_kb = 0;  // the largest resident size, in KiB
};

// Runs the program with standard output on the file `out`, at most `limit`
// bytes of address space (0: no limit), in a state folder of its own.
Outcome exec_to(const std::vector<std::string>& args, const char* out, rlim_t limit = 0) {
    Outcome o;
    char dir[] = "/tmp/kalmir-options-XXXXXX";
    if (!mkdtemp(dir)) return o;
    int fd[2];
    if (pipe(fd) != 0) return o;
    pid_t pid = fork();
    if (pid == 0) {
        int to = open(out, O_WRONLY);
        if (to < 0) _exit(126);
        dup2(to, 1);
        dup2(fd[1], 2);
        close(fd[0]);
        close(fd[1]);
        setenv("XDG_STATE_HOME", dir, 1);
        if (limit) {
            rlimit r{limit, limit};
            setrlimit(RLIMIT_AS, &r);
        }
        e2e::exec_child(args);
    }
    close(fd[1]);
    o.err = e2e::read_all(fd[0]);
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    o.status = e2e::status_of(st);
    o.max_kb = ru.ru_maxrss;
    std::filesystem::remove_all(dir);
    return o;
}

struct Printed {
    const char* label;
    std::vector<std::string> args;
    const char* what;  // named in the message
};

void PrintTo(const Printed& p, std::ostream* os) { *os << p.label; }

class FullDisk : public ::testing::TestWithParam<Printed> {};

TEST_P(FullDisk, IsReportedAndEndsWithStatusOne) {
    const Printed& p = GetParam();
    Outcome ok = exec_to(p.args, "/dev/null");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.err, "");
    Outcome full = exec_to(p.args, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              std::string("kalmir: cannot write ") + p.what + ": No space left on device\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Output, FullDisk, ::testing::Values(
    Printed{"help",    {"--help"},                                      "the usage"},
    Printed{"version", {"--version"},                                   "the version"},
    Printed{"screen",  {"--headless", "--keys", " "},                   "the screen"},
    Printed{"all",     {"--headless", "--keys", " ", "--attrs", "--log"}, "the screen"}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

// A busy signal that sounds for a day and more of virtual time before the key
// that ends it: hundreds of thousands of tones and pauses.
const std::string kLongWait = " t111112<wait 99999999>x";

TEST(Headless, LongWaitRunsInConstantMemory) {
    Outcome brief = exec_to({"--headless", "--keys", " t111112<wait 1000>x"}, "/dev/null");
    Outcome day = exec_to({"--headless", "--keys", kLongWait}, "/dev/null");
    ASSERT_EQ(brief.status, 0);
    ASSERT_EQ(day.status, 0);
    // A log of the day would take some 50 MB.
    EXPECT_LT(day.max_kb - brief.max_kb, 8 * 1024) << brief.max_kb << " KiB, then " << day.max_kb;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer reserves far more than any limit
#else
constexpr bool kSanitized = false;
#endif

TEST(Headless, MemoryRunningOutEndsWithAMessage) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under the sanitizer";
    // With --log the log of ten days outgrows 256 MB of address space.
    Outcome o = exec_to({"--headless", "--log", "--keys", " t111112<wait 999999999>x"}, "/dev/null",
                        rlim_t{256} << 20);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "kalmir: not enough memory\n");
}

}  // namespace

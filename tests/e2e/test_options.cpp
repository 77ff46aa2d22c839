/*
 * The program's options, through the real program: help and version, the
 * checked speed factor, ASCII frames, and the refusal to play without a
 * terminal. Then the failures that must not pass for success: a standard
 * output that cannot take what is printed, and memory running out; and the
 * headless run's memory, which stays the same however long a script waits.
 * Last, the command lines that are refused before anything is played (an
 * option nobody knows, a value that cannot be one, options that cannot go
 * together), each with one line that names what is wrong and a pointer to
 * --help.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console/run.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_folder.h"

namespace {

using e2e::exec_kalmir;

TEST(Options, HelpPrintsUsageAndExitsZero) {
    e2e::Run r = exec_kalmir({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: kalmir"), std::string::npos);
    // The console's options, then the game's.
    for (const char* opt : {"--mute", "--ascii", "--speed", "--headless", "--keys", "--classic",
                            "--save FILE", "--transcript FILE", "--lang LL"})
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

// Names the case by its label where a failure prints it.
void PrintTo(const BadSpeed& c, std::ostream* os) { *os << c.label; }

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
    // Leading zeros are digits too; the number is what counts.
    EXPECT_EQ(pauses({"--speed", "0010"}), fast);
    EXPECT_EQ(exec_kalmir({"--headless", "--keys", " ", "--plain", "--braille", "0040"}).status, 0)
        << "and so for a number of cells";
    EXPECT_EQ(pauses({"--speed=00000000000000000000010"}), fast);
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
    const test::TempFolder own("kalmir-options");
    const char* dir = own.path().c_str();
    if (!*dir) return o;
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
        setenv("HOME", dir, 1);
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

// ---------------------------------------------------------------------------
// Command lines refused before anything is played.

struct Refusal {
    const char* label;
    std::vector<std::string> args;  // followed by a headless run that would play
    const char* message;            // the line after "kalmir: "
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.label; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithOneLineThatNamesItAndStatusTwo) {
    const Refusal& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--keys", " "});
    const test::TempFolder dir("kalmir-refused");
    const std::string out = dir.path() + "/out";
    ASSERT_EQ(std::system(("touch '" + out + "'").c_str()), 0);
    const Outcome o = exec_to(args, out.c_str());
    const std::uintmax_t played = std::filesystem::file_size(out);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, std::string("kalmir: ") + c.message + "\nTry 'kalmir --help'.\n");
    EXPECT_EQ(played, 0u) << "nothing may be played";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, Refused, ::testing::Values(
    Refusal{"misspelt",           {"--mtue"},                       "unknown option '--mtue'"},
    Refusal{"unknown_headless",   {"--headless", "--bogus"},        "unknown option '--bogus'"},
    Refusal{"single_dash",        {"-x"},                           "unknown option '-x'"},
    Refusal{"longer_than_one",    {"--saved", "x"},                 "unknown option '--saved'"},
    Refusal{"switch_with_value",  {"--mute=1"},                     "--mute takes no value"},
    Refusal{"help_with_value",    {"--help=1"},                     "--help takes no value"},
    Refusal{"plain_with_value",   {"--plain=1"},                    "--plain takes no value"},
    Refusal{"game_switch_value",  {"--classic=yes"},                "--classic takes no value"},
    Refusal{"switch_empty_value", {"--ascii="},                     "--ascii takes no value"},
    Refusal{"speed_blank_before", {"--speed", " 5"},                "--speed needs a whole number from 1 to 1000, not ' 5'"},
    Refusal{"speed_blank_after",  {"--speed", "5 "},                "--speed needs a whole number from 1 to 1000, not '5 '"},
    Refusal{"speed_plus",         {"--speed", "+5"},                "--speed needs a whole number from 1 to 1000, not '+5'"},
    Refusal{"speed_blank_plus",   {"--speed", " +1000"},            "--speed needs a whole number from 1 to 1000, not ' +1000'"},
    Refusal{"speed_minus",        {"--speed", "-5"},                "--speed needs a whole number from 1 to 1000, not '-5'"},
    Refusal{"speed_zero",         {"--speed=0000"},                 "--speed needs a whole number from 1 to 1000, not '0000'"},
    Refusal{"speed_over",         {"--speed", "1001"},              "--speed needs a whole number from 1 to 1000, not '1001'"},
    Refusal{"speed_far_over",     {"--speed", "99999999999999999999"}, "--speed needs a whole number from 1 to 1000, not '99999999999999999999'"},
    Refusal{"speed_hex",          {"--speed", "0x10"},              "--speed needs a whole number from 1 to 1000, not '0x10'"},
    // A number of cells reads as the speed does.
    Refusal{"braille_blank",      {"--braille", " 40"},             "--braille needs a number of cells from 10 to 400, not ' 40'"},
    Refusal{"braille_plus",       {"--braille", "+40"},             "--braille needs a number of cells from 10 to 400, not '+40'"},
    Refusal{"braille_under",      {"--braille", "9"},               "--braille needs a number of cells from 10 to 400, not '9'"},
    Refusal{"braille_over",       {"--braille=401"},                "--braille needs a number of cells from 10 to 400, not '401'"},
    Refusal{"not_an_option",      {"foo"},                          "unexpected argument 'foo'"},
    Refusal{"lang_dot",           {"--lang", "."},                  "--lang needs a language code such as en or en_GB, not '.'"},
    Refusal{"lang_dots",          {"--lang", ".."},                 "--lang needs a language code such as en or en_GB, not '..'"},
    Refusal{"lang_path",          {"--lang", "../en"},              "--lang needs a language code such as en or en_GB, not '../en'"},
    Refusal{"lang_modifier",      {"--lang", "@x"},                 "--lang needs a language code such as en or en_GB, not '@x'"},
    Refusal{"lang_codeset",       {"--lang=en_US.UTF-8"},           "--lang needs a language code such as en or en_GB, not 'en_US.UTF-8'"},
    Refusal{"lang_long_country",  {"--lang", "en_USA"},             "--lang needs a language code such as en or en_GB, not 'en_USA'"},
    Refusal{"lang_empty",         {"--lang="},                      "--lang needs a language code such as en or en_GB, not ''"},
    Refusal{"save_empty",         {"--save="},                      "--save needs a file name"},
    Refusal{"save_empty_word",    {"--save", ""},                   "--save needs a file name"},
    Refusal{"transcript_empty",   {"--transcript="},                "--transcript needs a file name"},
    Refusal{"classic_new_continue", {"--classic", "--new", "--continue"}, "--new and --continue cannot go together"},
    Refusal{"classic_save_no_save", {"--classic", "--save", "s", "--no-save"}, "--save and --no-save cannot go together"},
    Refusal{"classic_continue_no_save", {"--classic", "--continue", "--no-save"}, "--continue needs a save, and --no-save reads none"}),
    [](const auto& p) { return std::string(p.param.label); });
// clang-format on

// A value missing at the end of the line. (The arguments that every run of
// the suite under --classic gets would follow it and be taken as its value:
// here nothing may follow.)
TEST(Options, AValueMissingAtTheEndIsNamed) {
    const char* more = std::getenv("KALMIR_E2E_ARGS");
    const std::string kept = more ? more : "";
    unsetenv("KALMIR_E2E_ARGS");
    for (const char* option : {"--save", "--lang", "--transcript", "--keys"}) {
        Outcome o = exec_to({"--headless", option}, "/dev/null");
        EXPECT_EQ(o.status, 2) << option;
        EXPECT_EQ(o.err,
                  std::string("kalmir: ") + option + " needs a value\nTry 'kalmir --help'.\n");
    }
    if (more) setenv("KALMIR_E2E_ARGS", kept.c_str(), 1);
}

// Language codes, with a country or without, play (the catalogue's choice
// is the English tests' business).
TEST(Options, LanguageCodesAreTaken) {
    for (const char* code : {"en", "en_GB", "sk", "sk_SK", "C", "POSIX", "EN", "En", "eN", "EN_GB",
                             "en_gb", "SK", "Sk_sK"}) {
        Outcome o = exec_to({"--headless", "--keys", " ", "--lang", code}, "/dev/null");
        EXPECT_EQ(o.status, 0) << code;
        EXPECT_EQ(o.err, "") << code;
    }
}

}  // namespace

/*
 * The program's options, through the real program: help and version, the
 * checked speed factor, ASCII frames, arguments that are not options being
 * ignored as the game always ignored them, and the refusal to play without
 * a terminal.
 */
#include <gtest/gtest.h>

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

}  // namespace

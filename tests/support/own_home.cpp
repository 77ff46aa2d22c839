/*
 * A HOME and an XDG_STATE_HOME of its own for every test case: fresh empty
 * folders, made before the case starts and removed once it has ended, so
 * that no case reads what another one saved, nor anything of whoever runs
 * the tests (their ~/.local/state/kalmir above all). What the case starts,
 * the real program among it, inherits them. A broken pipe ends no test
 * program before its folders are gone. Linked into every test program,
 * where a static object hands the listener to GoogleTest before main runs.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace {

class OwnHome : public ::testing::EmptyTestEventListener {
    // Gives the case that starts its own folders.
    void OnTestStart(const ::testing::TestInfo&) override {
        keep("HOME", home_before_, had_home_);
        keep("XDG_STATE_HOME", state_before_, had_state_);
        home_.emplace("kalmir-home");
        const std::string& dir = home_->path();
        if (dir.empty()) return;  // the folder's own failure says why
        std::filesystem::create_directory(dir + "/state");
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    }

    // Removes the folders of the case that ended, and puts back what was set before it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        home_.reset();  // with what the case made unwritable in it
        put_back("HOME", home_before_, had_home_);
        put_back("XDG_STATE_HOME", state_before_, had_state_);
    }

    // Notes variable `name` as it is now.
    static void keep(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }

    // Sets variable `name` back as keep() noted it.
    static void put_back(const char* name, const std::string& value, bool had) {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<test::TempFolder> home_;
    std::string home_before_, state_before_;
    bool had_home_ = false, had_state_ = false;
};

// Takes SIGPIPE, which would end the test program before the case's
// folders are removed: a write to a pipe whose reader went fails with EPIPE
// instead, for the case to see. A handler rather than SIG_IGN, so that the
// programs the cases start get the default back when they are executed.
void on_broken_pipe(int) {}

// Hands the listener to GoogleTest, which owns it from then on.
[[maybe_unused]] const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnHome);
    std::signal(SIGPIPE, on_broken_pipe);
    return true;
}();

}  // namespace

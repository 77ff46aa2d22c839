/*
 * The test listener's promises, which every suite relies on: a case has a
 * HOME and an XDG_STATE_HOME of its own, and a broken pipe is an error the
 * case sees rather than a signal that ends the test program before those
 * folders are removed; the programs a case starts still get SIGPIPE's
 * default, as a player's shell gives it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(TestListener, ACaseHasFoldersOfItsOwn) {
    const char* home = std::getenv("HOME");
    const char* state = std::getenv("XDG_STATE_HOME");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(std::string(state), std::string(home) + "/state");
    struct stat st;
    EXPECT_EQ(::stat(state, &st), 0);
}

TEST(TestListener, ABrokenPipeIsAnErrorNotTheEndOfTheTests) {
    int fd[2];
    ASSERT_EQ(::pipe(fd), 0);
    ::close(fd[0]);  // the reader goes
    errno = 0;
    const ssize_t n = ::write(fd[1], "x", 1);  // without the listener, SIGPIPE ends us here
    const int e = errno;
    ::close(fd[1]);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(e, EPIPE);
}

TEST(TestListener, AProgramStartedGetsSigpipesDefault) {
    FILE* p = ::popen("bash -c 'trap -p PIPE'", "r");
    ASSERT_NE(p, nullptr);
    char line[256] = "";
    const bool said = std::fgets(line, sizeof line, p) != nullptr;
    ::pclose(p);
    EXPECT_FALSE(said) << "SIGPIPE reaches it set: " << line;
}

}  // namespace

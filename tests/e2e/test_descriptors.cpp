/*
 * The real program started with one of its standard descriptors closed
 * (`>&-`, `<&-`, `2>&-`), in the full screen, the line mode and the headless
 * run: no file that it opens (the transcript, the save's lock) may take the
 * closed number and get what is meant for the screen or for standard error.
 * A closed standard output refuses the start, so does a closed standard
 * input where the keys come from it; a closed standard error loses only its
 * messages. The full screen and the line mode play in a pseudo-terminal of
 * the test's own (80 x 25, TERM=xterm-256color), which stands for the
 * player's terminal on the descriptors that stay open.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

struct Closed {
    const char* name;
    std::vector<std::string> mode;  // the backend's options
    int fd;                         // the descriptor the program starts without
    int status;                     // how it ends
    const char* err;                // what standard error says, "" for nothing
    bool transcript = true;         // with a transcript (else the lock opens first)
};

void PrintTo(const Closed& c, std::ostream* os) { *os << c.name; }

// What a run left: its status and its standard error.
struct Ended {
    int status = -1;
    std::string err;
};

// Reads what is there on `fd` without waiting; false at its end.
bool drain(int fd, std::string* into) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) into->append(buf, static_cast<size_t>(n));
    return n > 0 || (n < 0 && errno == EAGAIN);
}

// Runs the program with `args` on a pseudo-terminal, without descriptor
// `closed`, its standard error (unless closed) into a pipe; types a key to
// leave the introduction, then Esc and "a" to quit, reading the terminal
// meanwhile. A run that has not ended after 30 s is killed and fails.
Ended run_without(int closed, const std::vector<std::string>& args) {
    Ended e;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    int err[2];
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return e;
    }
    const winsize ws{25, 80, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &ws);
    const std::string slave = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int tty = ::open(slave.c_str(), O_RDWR);  // the session's terminal
        ::dup2(tty, 0);
        ::dup2(tty, 1);
        ::dup2(err[1], 2);
        for (int fd = 3; fd < 64; ++fd) ::close(fd);
        ::close(closed);
        ::setenv("TERM", "xterm-256color", 1);
        e2e::exec_child(args);
    }
    ::close(err[1]);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);
    std::string screen;
    const char* keys[] = {" ", "\x1b", "a"};
    const auto start = std::chrono::steady_clock::now();
    int st = 0;
    size_t typed = 0;
    while (::waitpid(pid, &st, WNOHANG) == 0) {
        const auto gone = std::chrono::steady_clock::now() - start;
        if (gone > std::chrono::seconds(30)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &st, 0);
            ADD_FAILURE() << "the run did not end; the terminal showed:\n" << screen;
            break;
        }
        pollfd fds[2] = {{master, POLLIN, 0}, {err[0], POLLIN, 0}};
        ::poll(fds, 2, 20);
        drain(master, &screen);
        drain(err[0], &e.err);
        // A key every 300 ms: Esc alone, as a lone Esc waits for a sequence.
        if (typed < std::size(keys) && gone > std::chrono::milliseconds(300) * (typed + 1) &&
            ::write(master, keys[typed], 1) == 1)
            ++typed;
    }
    while (drain(err[0], &e.err)) {
    }
    ::close(err[0]);
    ::close(master);
    e.status = e2e::status_of(st);
    return e;
}

class ClosedDescriptor : public ::testing::TestWithParam<Closed> {};

TEST_P(ClosedDescriptor, TakesNoFileOfTheGames) {
    const Closed& c = GetParam();
    const test::TempFolder dir("kalmir-closed");
    const std::string t = dir.path() + "/transcript", s = dir.path() + "/save";
    ASSERT_TRUE(test::write_file(t, "mine\n"));
    std::vector<std::string> args = c.mode;
    args.insert(args.end(), {"--mute", "--save", s});
    if (c.transcript) args.insert(args.end(), {"--transcript", t});
    const Ended e = run_without(c.fd, args);
    EXPECT_EQ(e.status, c.status) << e.err;
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(test::read_file(t), "mine\n") << "the transcript holds what it held";
    EXPECT_EQ(test::read_file(s + ".lock"), "") << "the lock stays empty";
    const std::string saved = test::read_file(s);
    EXPECT_TRUE(saved.empty() || saved.rfind("KALMIR", 0) == 0) << "a save, or none:\n" << saved;
}

// clang-format off
const char kNoOutput[] = "kalmir: standard output is closed\n";
const char kNoInput[] = "kalmir: standard input is closed\n";
INSTANTIATE_TEST_SUITE_P(Cases, ClosedDescriptor, ::testing::Values(
    Closed{"terminal_input",  {},                                     0, 2, kNoInput},
    Closed{"terminal_output", {},                                     1, 2, kNoOutput},
    Closed{"terminal_error",  {},                                     2, 0, ""},
    Closed{"plain_input",     {"--plain"},                            0, 2, kNoInput},
    Closed{"plain_output",    {"--plain"},                            1, 2, kNoOutput},
    Closed{"plain_error",     {"--plain"},                            2, 0, ""},
    Closed{"headless_input",  {"--headless", "--keys", " <Esc>a"},    0, 0, ""},
    Closed{"headless_output", {"--headless", "--keys", " <Esc>a"},    1, 2, kNoOutput},
    Closed{"headless_error",  {"--headless", "--keys", " <Esc>a"},    2, 0, ""},
    Closed{"headless_output_no_transcript", {"--headless", "--keys", " <Esc>a"}, 1, 2, kNoOutput, false},
    Closed{"plain_output_no_transcript", {"--plain"},                 1, 2, kNoOutput, false},
    // A message meant for a closed standard error goes nowhere.
    Closed{"headless_error_message", {"--headless", "--keys", "<Bogus>"}, 2, 2, ""},
    Closed{"help_output",     {"--help"},                             1, 1,
           "kalmir: cannot write the usage: standard output is closed\n"}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

}  // namespace

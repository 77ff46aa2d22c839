/*
 * The fuzz target: plays the whole game, from the introduction on, with the
 * keys of one input, and checks after every step that the game is still in a
 * state it can be in.
 *
 * Input: a byte stream of key codes, each typed when the game asks for a key
 * (as the untimed keys of the headless run); the code after a 0 is typed
 * with it, as the second code of an extended key, so that F1 (0, 59), F2
 * (0, 60) and F3 (0, 61) open the help, the notebook and the hints over
 * whatever waits, as they do in the program. One byte is special: 0xFF, then
 * a byte b, makes the next key arrive b * 25 ms after the key before it
 * arrived, whatever the game does then (type-ahead, keys typed during a
 * ringing or a busy signal); 0xFF 0xFF is the key 255 itself.
 *
 * The game runs in this process, on a backend of our own over the virtual
 * one (no sleeping: the clock jumps). In-process rather than one process per
 * input, because coverage guidance lives on speed: a fork and exec per input
 * costs milliseconds, a replay here costs microseconds. The price is that the
 * game's static state is never reset by the game itself; kalmir::reset_game(), a
 * path the game never takes, puts it back before every input (and frees the
 * windows after it), and con::exit throws con::Exited instead of ending the
 * process. At start we check that reset_game() gives exactly the initial values.
 *
 * Checked at every moment the game shows the screen (every getch, kbhit,
 * pause and tone): at most three windows open; every story counter within the
 * values its thread can take and consistent with the counters it depends on;
 * at most nine waiting messages; every answering-machine slot terminated and
 * slot 0 never written; the ending code and the dialled number well formed.
 * Checked whenever the menu waits for a key: no window open; the screen
 * equals the menu screen cell for cell, the indicator row as the waiting
 * messages say; the console in the menu's text area, the cursor hidden;
 * counters grown only (all but [5], which the menu clears); every waiting
 * message a story text that is recorded, none but MILAN's note twice.
 * A game that stops itself (con::exit) is a finding; so is a normal end that
 * leaves anything but the empty screen. A violation calls abort(), which
 * libFuzzer records with the input. When the hints' window closes, the story
 * must be exactly as before it opened (counters, answering machine, ending,
 * number), and no step counted as read beyond its hints.
 *
 * The menu's wait is told by the colour: the menu writes its indicator row in
 * white on dark yellow (0x6F) just before it reads a key, and no other screen
 * of the game uses that colour, whatever the window stack holds. It is
 * caught at the screen's presentation, which every getch makes, because a
 * getch that finds a key already waiting never waits in the backend.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "console/backend.h"
#include "console/console.h"
#include "console/narration.h"
#include "console/test_hooks.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "extras/start.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "extras/hints.h"
#include "tests/support/in_process.h"
#include "tests/support/reset.h"
#include "tests/support/story_state.h"
#include "winlib/winlib.h"

namespace {

using kalmir::sprava;

// The menu's text area, its indicator row (screen row 14 from column 25) and
// the colour it writes it in.
constexpr int kMenuX0 = 25, kMenuY0 = 7, kMenuX1 = 55, kMenuY1 = 16;
constexpr int kIndicatorX = 25, kIndicatorY = 14;
constexpr char kAnnounce[] = "       Zaznamenany odkaz !";
constexpr int kIndicatorLen = static_cast<int>(std::size(kAnnounce)) - 1;
constexpr unsigned char kMenuAttr = 0x6F;
// The most windows the game has open at once: number box, line, prompt, and
// the help or the notebook over them.
constexpr int kMostWindows = 4;
// The story texts that can be recorded on the answering machine; 14 (the
// ministry's note) is the only one recorded more than once.
constexpr int kRecorded[] = {0, 3, 12, 13, 14, 24, 26, 29, 30};
constexpr int kAgain = 14;

// The values each counter can take; -1 as the top stands for "grows with the
// calls", bounded by the number of keys of the input.
struct Range {
    short lo, hi;
};
constexpr Range kRanges[] = {
    {0, 0},   // 0 unused
    {0, -1},  // 1 calls to directory assistance
    {1, 2},   // 2 RUPERT's first report
    {0, 2},   // 3 MILAN's password reminder
    {1, 2},   // 4 MILAN's first report
    {0, 1},   // 5 the thief asked for
    {0, -1},  // 6 FRED called as GLEN KESLER (+1 with the record number)
    {0, -1},  // 7 ROSA called as MILAN ORR
    {0, 1},   // 8 the thief's record number recorded
    {0, 1},   // 9 KIP's letter to FRED
    {0, 1},   // 10 FRED's answer to KIP
    {0, 0},   // 11 unused
    {0, 2},   // 12 ROSA NELL's record number
    {0, 2},   // 13 RKMED RMAXML's record number
    {0, -1},  // 14 wrong passwords at LUCAS (+1 with the hint)
    {0, 2},   // 15 LUCAS's letter read
    {0, 2},   // 16 hints on LUCAS's password
    {0, 0},   // 17 unused
    {0, 0},   // 18 unused
    {0, 0},   // 19 unused
};
static_assert(std::size(kRanges) == std::size(sprava), "one range per counter");

con::Screen reference;  // the menu screen, indicator blank
bool have_reference = false;
bool verbose = false;  // KALMIR_FUZZ_VERBOSE set: how each game ended, on stderr
int menu_waits = 0;
size_t keys_in_input = 0;
short seen[std::size(sprava)];  // the counters at the last menu wait

// Reports a broken invariant and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "KALMIR invariant broken: %s\n", what);
    std::abort();
}

// Checks the counters against their ranges and against each other.
void check_counters() {
    for (size_t k = 0; k < std::size(sprava); ++k) {
        const Range& r = kRanges[k];
        const long hi = r.hi >= 0 ? r.hi : static_cast<long>(keys_in_input);
        if (sprava[k] < r.lo || sprava[k] > hi) {
            std::fprintf(stderr, "sprava[%zu] = %d\n", k, sprava[k]);
            fail("a story counter out of its range");
        }
    }
    // Each step of a thread needs the steps it rests on.
    if (sprava[kalmir::kMilanReminder] == 2 && sprava[kalmir::kRupertReport] != 2)
        fail("MILAN's reminder before RUPERT's report");
    if (sprava[kalmir::kThiefNumberSent] == 1 &&
        (sprava[kalmir::kFredAsThief] < 2 || sprava[kalmir::kInformCalls] < 5))
        fail("record number too early");
    if (sprava[kalmir::kFredToldKip] == 1 && sprava[kalmir::kKipsLetter] != 1)
        fail("FRED answered KIP before KIP's letter");
    if (sprava[kalmir::kDoormansLetter] == 2 &&
        (sprava[kalmir::kMilanReport] != 2 || sprava[kalmir::kInformCalls] < 4))
        fail("alias recorded too early");
    if (sprava[kalmir::kDoormanClues] >= 1 && sprava[kalmir::kDoormanRefused] < 2)
        fail("LUCAS's hint without a wrong password");
    if (sprava[kalmir::kDoormanClues] == 2 &&
        (sprava[kalmir::kDoormanRefused] < 3 || sprava[kalmir::kInformCalls] < 5))
        fail("second hint too early");
    if ((sprava[kalmir::kThiefAsked] == 1 || sprava[kalmir::kRosaAsked] >= 1 ||
         sprava[kalmir::kDoormanAsked] >= 1) &&
        sprava[kalmir::kInformCalls] < 1)
        fail("a query noted without a call to directory assistance");
}

// Checks the answering machine, the ending code and the dialled number.
void check_machine() {
    using kalmir::textodk;
    if (kalmir::odkaz < 0 || kalmir::odkaz >= static_cast<short>(std::size(textodk)))
        fail("odkaz outside the slots 0..9");
    for (const auto& slot : textodk)
        if (slot[std::size(slot) - 1] != '\0') fail("an answering-machine slot unterminated");
    for (char c : textodk[0])
        if (c != '\0') fail("slot 0 of the answering machine written");
    if (kalmir::koniec < 0 || kalmir::koniec > 2) fail("koniec not 0, 1 or 2");
    const char* n = kalmir::cislo;
    for (int i = 0; i < 7; ++i) {
        const bool ok =
            i == 3 ? (n[i] == '-' || n[i] == '\0') : (n[i] == '\0' || (n[i] >= '0' && n[i] <= '9'));
        if (!ok) fail("cislo holds something but digits and the hyphen");
    }
    if (n[7] != '\0') fail("cislo unterminated");
}

// The index of the recordable story text that the slot holds, or -1.
int recorded_text(const char* slot) {
    for (int n : kRecorded)
        if (std::strcmp(slot, kalmir::texty[n]) == 0) return n;
    return -1;
}

// Checks the waiting messages: recordable texts, none but the note twice.
void check_waiting() {
    bool waiting[std::size(kalmir::texty)] = {};
    for (int i = 1; i <= kalmir::odkaz; ++i) {
        const int n = recorded_text(kalmir::textodk[i]);
        if (n < 0) fail("a waiting message that is no recorded story text");
        if (waiting[n] && n != kAgain) fail("a clue waiting twice");
        waiting[n] = true;
    }
}

// Checks the menu's screen against the reference, the indicator as odkaz says.
void check_menu_screen(const con::Screen& s) {
    for (int y = 1; y <= con::kRows; ++y) {
        for (int x = 1; x <= con::kCols; ++x) {
            con::Cell want = reference.cell[y - 1][x - 1];
            const int i = x - kIndicatorX;
            if (y == kIndicatorY && i >= 0 && i < kIndicatorLen && kalmir::odkaz != 0)
                want.ch = static_cast<unsigned char>(kAnnounce[i]);
            if (!(s.cell[y - 1][x - 1] == want)) {
                std::fprintf(stderr, "cell (%d,%d) is %d/%02X, the menu has %d/%02X\n", x, y,
                             s.cell[y - 1][x - 1].ch, s.cell[y - 1][x - 1].attr, want.ch,
                             want.attr);
                fail("the menu screen differs from the menu");
            }
        }
    }
    if (s.left != kMenuX0 || s.top != kMenuY0 || s.right != kMenuX1 || s.bottom != kMenuY1)
        fail("the menu waits outside its text area");
    if (s.x != kIndicatorLen + 1 || s.y != kIndicatorY - kMenuY0 + 1)
        fail("the menu waits with the cursor off its indicator row");
    if (!con::cursor_hidden()) fail("the menu waits with the cursor shown");
}

// Everything that must hold when the menu waits for a key.
void at_menu(const con::Screen& s) {
    if (!have_reference) {
        // The first menu wait of the reference run, before any message.
        reference = s;
        have_reference = true;
    }
    if (win::wlast() != 0) fail("the menu waits with a window open");
    if (kalmir::koniec != 0) fail("the menu waits after the game has ended");
    check_menu_screen(s);
    for (size_t k = 0; k < std::size(sprava); ++k)
        if (k != 5 && sprava[k] < seen[k]) fail("a story counter went back");
    std::memcpy(seen, sprava, sizeof seen);
    check_waiting();
    ++menu_waits;
}

// The backend: the virtual one, with the checks at every presentation and
// without its log, which a long input would only grow.
class Fuzzer : public con::VirtualBackend {
   public:
    void present(const con::Screen& s) override {
        clear_log();
        if (win::wlast() < 0 || win::wlast() > kMostWindows)
            fail("more windows than the game opens");
        check_counters();
        check_machine();
        if (s.attr == kMenuAttr) at_menu(s);
    }
    void tone(unsigned) override {}
};

// Queues the keys of an input on the backend (see the top of the file).
void queue_keys(const uint8_t* data, size_t size, Fuzzer& vb) {
    int64_t after = -1;
    keys_in_input = 0;
    for (size_t i = 0; i < size; ++i) {
        int code = data[i];
        if (code == 0xFF && i + 1 < size) {
            code = data[++i];
            if (code != 0xFF) {
                after = static_cast<int64_t>(code) * 25;
                continue;
            }
        }
        // The code after a 0 comes with it, as an extended key's does.
        const bool joined = after < 0 && i > 0 && data[i - 1] == 0;
        vb.add_key(code, after, joined);
        after = -1;
        ++keys_in_input;
    }
}

// Checks the screen a game leaves when it ends: empty, white on black, no
// window open, the cursor shown again.
void check_end() {
    if (win::wlast() != 0) fail("the game ended with a window open");
    for (const auto& row : con::screen().cell)
        for (const con::Cell& c : row)
            if (!(c == con::Cell{' ', 0x0F})) fail("the game ended on a screen not empty");
    if (con::cursor_hidden()) fail("the game ended with the cursor hidden");
}

// With KALMIR_FUZZ_VERBOSE: how the game ended, and its last screen.
void tell(const char* end, const Fuzzer& vb) {
    if (!verbose) return;
    std::fprintf(stderr, "game: %s after %d menu waits, %zu keys left, %d messages waiting\n", end,
                 menu_waits, vb.keys_left(), kalmir::odkaz);
    for (const auto& row : con::screen().cell) {
        for (const con::Cell& c : row) std::fputc(c.ch >= 32 && c.ch < 127 ? c.ch : '#', stderr);
        std::fputc('\n', stderr);
    }
}

bool hints_checked();

// The program's own hook for the keys beyond the original (F1 the help, F2
// the notebook, F3 the hints), with F3 checked to change nothing.
bool extras_hook(int scan) {
    if (scan == 61) return hints_checked();
    return kalmir::extra_key(scan);
}

// Plays one game with the queued keys, from a fresh start to the end of the
// keys or of the game.
void play(Fuzzer& vb) {
    const char* end = "keys used up";  // the game would go on waiting
    {
        test::InProcess game(vb, extras_hook);
        std::memcpy(seen, sprava, sizeof seen);
        menu_waits = 0;
        con::narration_on(true);  // the line mode's narration, which must change nothing
        vb.clear_told();
        try {
            if (game.play()) {
                check_end();
                end = kalmir::koniec == 1 ? "won" : kalmir::koniec == 2 ? "lost" : "quit";
            }
        } catch (const con::Exited& e) {
            std::fprintf(stderr, "exit status %d\n", e.status);
            fail("the game stopped itself");
        }
        if (vb.told_end().find('\x1b') != std::string::npos)
            fail("the narration told an escape byte");
        con::narration_on(false);
        tell(end, vb);
    }  // frees what the game left open
}

// The hints' window, which must leave the story as it found it; true.
bool hints_checked() {
    const test::StoryState before = test::take_state();
    const bool taken = kalmir::extra_key(61);
    if (test::take_state() != before) fail("the hints changed the story");
    for (int k = 0; k < kalmir::kSteps; ++k)
        if (kalmir::hints_seen[k] > kalmir::hint_count(k)) fail("more hints seen than a step has");
    return taken;
}

}  // namespace

// Holds reset_game() to the initial state, then takes the menu screen from a game
// that leaves the introduction with one key.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    con::exit_by_throwing(true);
    verbose = std::getenv("KALMIR_FUZZ_VERBOSE") != nullptr;
    const test::StoryState initial = test::take_state();  // the values the program starts with
    kalmir::sprava[kalmir::kRosaAsMilan] = 3;
    kalmir::odkaz = 2;
    kalmir::textodk[4][17] = 'x';
    kalmir::koniec = 1;
    kalmir::cislo[2] = '5';
    kalmir::reset_game();
    if (test::take_state() != initial) fail("reset_game() does not give the initial state");
    Fuzzer vb;
    const uint8_t leave_intro[] = {' '};
    queue_keys(leave_intro, std::size(leave_intro), vb);
    play(vb);
    if (!have_reference) fail("the menu never waited for a key");
    return 0;
}

// One input: one whole game.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzzer vb;
    queue_keys(data, size, vb);
    play(vb);
    return 0;
}

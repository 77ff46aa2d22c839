/*
 * The fuzz target of the saved story: any bytes as a save.
 *
 * The loader must either refuse the bytes cleanly (a reason, the game's
 * state untouched) or give a state whose counters lie in their ranges, whose
 * answering machine holds at most nine messages, each a story text that the
 * game records, and whose hints were all written. Such a state, put in
 * place, must pack to exactly the bytes it came from (a save has one form
 * only), and the game must then reach its menu and wait there for a key,
 * with the menu on the screen and the indicator as the machine says.
 *
 * Each input is tried as it is, with its checksum made right, and as the
 * body of a save (header and checksum made right), so that the fuzzer gets
 * past the checksum to every field.
 *
 * In-process, as the game's target (tests/support/in_process.h): the state
 * is put back to a fresh start before every input and after it. The largest
 * save that the game writes (a megabyte, beyond the inputs' length) is tried
 * once at the start.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/test_hooks.h"
#include "console/screen.h"
#include "console/virtual.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "extras/hints.h"
#include "tests/support/largest_save.h"
#include "tests/support/checksum.h"
#include "tests/support/in_process.h"
#include "tests/support/reset.h"
#include "extras/save.h"
#include "winlib/winlib.h"

namespace {

constexpr unsigned char kMenuAttr = 0x6F;  // the indicator row, just before the menu reads a key
bool at_menu = false;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "KALMIR save invariant broken: %s\n", what);
    std::abort();
}

// Catches the menu's wait for a key and checks its indicator row.
class Menu : public con::VirtualBackend {
   public:
    void present(const con::Screen& s) override {
        if (s.attr != kMenuAttr || win::wlast() != 0) return;
        const bool shown = s.cell[13][31].ch == 'Z';  // "       Zaznamenany odkaz !" from column 25
        if (shown != (kalmir::odkaz != 0)) fail("the indicator row disagrees with the machine");
        at_menu = true;
    }
    void tone(unsigned) override {}
};

// Checks a state that loaded against the ranges the game's story keeps.
void check(const kalmir::SavedStory& u) {
    if (u.sprava[kalmir::kRupertReport] < 1 || u.sprava[kalmir::kRupertReport] > 2 ||
        u.sprava[kalmir::kMilanReport] < 1 || u.sprava[kalmir::kMilanReport] > 2)
        fail("a first report out of its range");
    for (short s : u.sprava)
        if (s < 0) fail("a counter below 0");
    if (u.odkaz < 0 || u.odkaz > 9) fail("more than nine messages");
    for (int i = 1; i <= u.odkaz; ++i)
        if (u.slots[i] > 30 || !kalmir::texty[u.slots[i]]) fail("a slot without a story text");
    for (int k = 0; k < kalmir::kSteps; ++k)
        if (u.hints_seen[k] > kalmir::hint_count(k)) fail("a hint shown that was never written");
    if (u.ending < 0 || u.ending > 2) fail("an ending mark that is no ending");
}

// Loads one save and plays to the menu with it.
void one(const std::string& b) {
    Menu vb;
    test::InProcess game(vb, nullptr);
    kalmir::SavedStory u;
    if (const char* why = kalmir::unpack_save(b, &u)) {
        if (!*why) fail("a refusal without a reason");
        if (kalmir::sprava[kalmir::kRupertReport] != 1 || kalmir::odkaz != 0)
            fail("a refusal changed the state");
        return;
    }
    check(u);
    kalmir::put_story(u);
    kalmir::SavedStory back;
    if (!kalmir::take_story(&back)) fail("a loaded machine holds something that is no story text");
    back.ending = u.ending;
    // A save of this format packs back to its bytes; one of an older format
    // packs to this format, which reads back as the same story.
    const std::string again = kalmir::pack_save(back);
    const bool current = static_cast<unsigned char>(b[8]) == kalmir::kSaveVersion && b[9] == 0;
    if (current && again != b) fail("the state does not pack to the bytes it came from");
    kalmir::SavedStory read;
    if (kalmir::unpack_save(again, &read) != nullptr || kalmir::pack_save(read) != again)
        fail("a save as the game writes it does not read back");
    if (kalmir::odkaz != u.odkaz) fail("the machine lost a message on the way in");
    at_menu = false;
    try {
        game.play(kalmir::menu);
    } catch (const con::Exited&) {
        fail("the game stopped itself");
    }
    if (!at_menu) fail("the game never reached its menu");
}

}  // namespace

// Before any input: the largest save that the writer makes (as large as the
// store reads back; far more than the campaign's inputs reach) must load
// and play like any other.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    con::exit_by_throwing(true);
    const std::string largest = kalmir::pack_save(kalmir::largest_story());
    kalmir::SavedStory u;
    if (largest.size() != kalmir::kMaxSave || kalmir::unpack_save(largest, &u) != nullptr)
        fail("the largest save that the writer makes is not read back");
    one(largest);
    return 0;
}

// One input three ways: as it is; with its last four bytes made the checksum
// of the rest; and as the body of a save of this version, header and
// checksum made right, so that the fuzzer reaches every field behind them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    one(in);
    if (in.size() >= 4) {
        one(test::with_checksum(in.substr(0, in.size() - 4)));
    }
    std::string w("KALMIR\x1a\n", 8);
    w.push_back(static_cast<char>(kalmir::kSaveVersion));
    w.push_back('\0');
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    w += in;
    one(test::with_checksum(w));
    return 0;
}

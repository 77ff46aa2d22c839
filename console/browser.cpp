/*
 * The browser backend: the screen model in a web page, through emscripten.
 *
 * The page (web/page.js) owns everything a browser does: it draws the cells
 * on a canvas, turns keyboard events into the PC's key codes and keeps them
 * in a queue, and plays the tones with Web Audio. It hangs its side of the
 * bargain on Module.kalmirHost; this file calls nothing else of the page.
 *
 * The game blocks in getch, delay and its tone loops, as it always did. A
 * page must not block, so the program is built with Asyncify: when the game
 * waits, host_sleep suspends the whole call stack, gives the browser back
 * its event loop, and resumes it when the time is up or, in a wait for a
 * key, the moment a key arrives. Keys typed meanwhile stay in the page's
 * queue and reach the keyboard buffer in order when the game wakes up, so
 * type-ahead works as on the PC, and the ringing still throws them away.
 *
 * Presents send the page the cells and the cursor only when they changed.
 *
 * The program starts in run.cpp as everywhere: the page passes its options
 * as arguments (the console's and the program's alike), and a command line
 * that is refused ends the program with its words shown on the page. The
 * page itself silences a muted game, so that its sound switch works both
 * ways. The saved story lives in the page's storage (store_browser.cpp).
 *
 * For screen readers the page has a live region, which the program's
 * announcements go to (or, with the page's screen-reader switch on, the
 * narration of the line mode, every text as it appears), and a place for a longer text that the
 * program offers while it shows it (show_text); both get UTF-8. The switch
 * turned on during the game asks for where the game stands
 * (kalmir_narrate_resume).
 */
#include "console/browser.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/contrast.h"
#include "console/cp437.h"
#include "console/fold.h"
#include "console/narration.h"
#include "console/run.h"
#include "console/screen.h"

namespace con {

namespace {

// The page's side: see web/page.js, object kalmirHost.

EM_JS(void, host_present,
      (const unsigned char* cells, int size, int col, int row, int start, int end),
      { Module.kalmirHost.present(HEAPU8.subarray(cells, cells + size), col, row, start, end); });

// The windows open, bottom first, six numbers each: the text area's left,
// top, right and bottom, the level, and 1 for a prompt box (else 0).
EM_JS(void, host_windows, (const int* w, int count),
      { Module.kalmirHost.windows(Array.from(HEAP32.subarray(w >> 2, (w >> 2) + count * 6))); });

EM_JS(int, host_key, (), { return Module.kalmirHost.key(); });

EM_ASYNC_JS(void, host_sleep, (double ms, int wake_on_key),
            { await Module.kalmirHost.sleep(ms, wake_on_key); });

EM_JS(void, host_tone, (int hz), { Module.kalmirHost.tone(hz); });

EM_JS(void, host_finish, (), { Module.kalmirHost.finish(); });

EM_JS(void, host_narrate, (const char* text), { Module.kalmirHost.narrate(UTF8ToString(text)); });
EM_JS(void, host_refuse, (const char* text), { Module.kalmirHost.finish(UTF8ToString(text)); });

EM_JS(void, host_announce, (const char* text), { Module.kalmirHost.announce(UTF8ToString(text)); });

EM_JS(void, host_show_text, (const char* text),
      { Module.kalmirHost.showText(text ? UTF8ToString(text) : null); });

// Longest nap of a wait for a key; a key ends it at once.
constexpr double kKeyNapMs = 1000;
// A game that only polls for keys gives the page its turn this often, so
// that keys can still come in.
constexpr int64_t kPollYieldUs = 50000;

// Hands the page the narration (narration.h), which its live region tells
// while the page's screen-reader switch is on.
void tell(const std::string& cp437) {
    if (!cp437.empty()) host_narrate(cp437_text(cp437, true).c_str());
}

// A text in code page 437 as UTF-8, for the page; ASCII, line breaks
// included, stays as it is.
std::string utf8(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        s += c < 0x80 ? std::string(1, *p) : cp437_utf8(c);
    }
    return s;
}

class BrowserBackend : public Backend {
   public:
    explicit BrowserBackend(bool ascii) : ascii_(ascii) {}
    int64_t now() override { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }
    void present(const Screen& s) override;
    void wait(Wait how, int64_t deadline) override;
    void tone(unsigned hz) override { host_tone(static_cast<int>(hz)); }
    void finish() override;
    void announce(const char* text) override { host_announce(utf8(text).c_str()); }
    void show_text(const char* text) override {
        if (text)
            host_show_text(utf8(text).c_str());
        else
            host_show_text(nullptr);
    }

   private:
    void take_keys();
    void sleep(double ms, bool wake_on_key);

    // Hands the page the narration (narration.h), which its live region
    // tells while the page's screen-reader switch is on.
    void tell_windows();
    void tell(const std::string& cp437) {
        if (!cp437.empty()) host_narrate(cp437_text(cp437, true).c_str());
    }

    bool ascii_;
    bool finished_ = false;
    unsigned char sent_[kRows * kCols * 2] = {};
    int sent_cursor_[4] = {0, 0, 0, 0};
    bool sent_valid_ = false;
    std::vector<int> sent_windows_;
    bool sent_windows_valid_ = false;
    int64_t last_yield_ = 0;
};

// Sends the page the windows open, when they changed since the last present:
// on a small screen the page shows the section of it that they cover.
void BrowserBackend::tell_windows() {
    std::vector<int> w;
    for (const OpenWindow& o : open_windows())
        w.insert(w.end(), {o.left, o.top, o.right, o.bottom, o.level, o.prompt ? 1 : 0});
    if (sent_windows_valid_ && w == sent_windows_) return;
    sent_windows_ = w;
    sent_windows_valid_ = true;
    host_windows(w.data(), static_cast<int>(w.size() / 6));
}

// Sends the page the cells and the cursor, when anything changed since the
// last present, and the windows. With --ascii the line graphics go as + - | =.
void BrowserBackend::present(const Screen& s) {
    tell(narrate(s));  // at every present, as the line mode tells it
    tell_windows();
    unsigned char cells[sizeof sent_];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            unsigned char ch = s.cell[r][c].ch;
            if (ascii_ && ch >= 0xB3 && ch <= 0xDA)
                ch = static_cast<unsigned char>(cp437_ascii(ch));
            cells[(r * kCols + c) * 2] = ch;
            cells[(r * kCols + c) * 2 + 1] = s.cell[r][c].attr;
        }
    }
    int row = s.top + s.y - 1;
    int col = s.left + s.x - 1;
    bool shown = !cursor_hidden() && row >= 1 && row <= kRows && col >= 1 && col <= kCols;
    int cursor[4] = {col, row, shown ? s.cursor_start & 7 : -1, shown ? s.cursor_end & 7 : -1};
    if (sent_valid_ && std::memcmp(cells, sent_, sizeof cells) == 0 &&
        std::memcmp(cursor, sent_cursor_, sizeof cursor) == 0)
        return;
    std::memcpy(sent_, cells, sizeof cells);
    std::memcpy(sent_cursor_, cursor, sizeof cursor);
    sent_valid_ = true;
    host_present(sent_, static_cast<int>(sizeof sent_), col, row, cursor[2], cursor[3]);
}

// Moves every key the page has queued into the keyboard buffer, in order.
void BrowserBackend::take_keys() {
    for (int code = host_key(); code >= 0; code = host_key()) key_push(code);
}

// Suspends the program for `ms` milliseconds, or until a key comes.
void BrowserBackend::sleep(double ms, bool wake_on_key) {
    host_sleep(ms, wake_on_key ? 1 : 0);
    last_yield_ = now();
}

// Waits as `how` says; the page runs while we sleep.
void BrowserBackend::wait(Wait how, int64_t deadline) {
    take_keys();
    switch (how) {
        case Wait::key:
            while (!key_waiting()) {
                sleep(kKeyNapMs, true);
                take_keys();
            }
            return;
        case Wait::poll:
            if (now() - last_yield_ >= kPollYieldUs) {
                sleep(0, false);
                take_keys();
            }
            return;
        case Wait::pause:
            for (int64_t t = now(); t < deadline; t = now())
                sleep(static_cast<double>(deadline - t) / 1000.0, false);
            take_keys();
            return;
    }
}

// Shows the last screen, silences the page and tells it that the game is over.
void BrowserBackend::finish() {
    if (finished_) return;
    finished_ = true;
    present(screen());
    tell(narration_end());
    host_tone(0);
    host_finish();
}

}  // namespace

Backend* make_browser_backend(const Options& opt) {
    static BrowserBackend page(opt.ascii);
    narration_on(true);  // the page decides whether its reader hears it
    return &page;
}

void show_refusal(const std::string& text) { host_refuse(utf8(text.c_str()).c_str()); }

// The page's screen-reader switch, turned on while the program waits: the
// live region hears where the game stands, the window on top whole, at once.
// The program is suspended at a wait, after a present, so the model is what
// the page shows.
extern "C" EMSCRIPTEN_KEEPALIVE void kalmir_narrate_resume() {
    narrate_resume();
    tell(narrate(screen()));
}

}  // namespace con

// The page's look-ups in code page 437: the code point that shows byte c,
// and the byte of a typed code point (-1 when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned con_unicode(int c) {
    return static_cast<unsigned>(con::cp437_unicode(static_cast<unsigned char>(c)));
}
extern "C" EMSCRIPTEN_KEEPALIVE int con_from_unicode(unsigned u) {
    const char32_t c = con::typed_letter(static_cast<char32_t>(u));
    return c < 0x80 ? static_cast<int>(c) : con::cp437_from_unicode(c);
}

// The page's colours: the RGB value of PC colour c, and the attribute that a
// cell of attribute a shows in with the page's high contrast on.
extern "C" EMSCRIPTEN_KEEPALIVE int con_rgb(int c) { return con::pc_rgb(c); }
extern "C" EMSCRIPTEN_KEEPALIVE int con_contrast(int a) {
    return con::contrast_attr(static_cast<unsigned char>(a));
}

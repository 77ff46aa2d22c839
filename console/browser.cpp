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
 * This file also holds the program's start for the browser, in place of
 * run.cpp: the page passes its options as arguments (--speed N, --mute,
 * --ascii, --classic, --lang LL); the page itself silences a muted game, so that its
 * sound switch works both ways. And the store of the saved story, in the
 * page's storage.
 *
 * For screen readers the page has a live region, which the program's
 * announcements go to (or, with the page's screen-reader switch on, the
 * narration of the line mode, every text as it appears), and a place for a longer text that the
 * program offers while it shows it (show_text); both get UTF-8.
 */
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/narration.h"
#include "console/run.h"
#include "console/screen.h"
#include "console/store.h"

namespace con {

namespace {

// The page's side: see web/page.js, object kalmirHost.

EM_JS(void, host_present,
      (const unsigned char* cells, int size, int col, int row, int start, int end),
      { Module.kalmirHost.present(HEAPU8.subarray(cells, cells + size), col, row, start, end); });

EM_JS(int, host_key, (), { return Module.kalmirHost.key(); });

EM_ASYNC_JS(void, host_sleep, (double ms, int wake_on_key),
            { await Module.kalmirHost.sleep(ms, wake_on_key); });

EM_JS(void, host_tone, (int hz), { Module.kalmirHost.tone(hz); });

EM_JS(void, host_finish, (), { Module.kalmirHost.finish(); });

EM_JS(void, host_narrate, (const char* text), { Module.kalmirHost.narrate(UTF8ToString(text)); });

EM_JS(void, host_announce, (const char* text), { Module.kalmirHost.announce(UTF8ToString(text)); });

EM_JS(void, host_show_text, (const char* text),
      { Module.kalmirHost.showText(text ? UTF8ToString(text) : null); });

// The page's storage, one blob under a key and the keys of its suffixes.
// Bytes travel as a string of char codes 0 to 255; a key is read from the
// program's memory up to its NUL.
EM_JS(int, host_store_ok, (), { return Module.kalmirHost.storeOk() ? 1 : 0; });
EM_JS(int, host_store_size, (const char* key), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    const v = Module.kalmirHost.storeRead(k);
    return v == null ? -1 : v.length;
});
EM_JS(void, host_store_get, (const char* key, unsigned char* out, int n), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    const v = Module.kalmirHost.storeRead(k) || "";
    for (let i = 0; i < n && i < v.length; i++) HEAPU8[out + i] = v.charCodeAt(i) & 255;
});
EM_JS(int, host_store_put, (const char* key, const unsigned char* p, int n), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    let s = "";
    for (let i = 0; i < n; i++) s += String.fromCharCode(HEAPU8[p + i]);
    return Module.kalmirHost.storeWrite(k, s) ? 1 : 0;
});
EM_JS(int, host_store_move, (const char* from, const char* to), {
    let f = "";
    for (let i = from; HEAPU8[i]; i++) f += String.fromCharCode(HEAPU8[i]);
    let t = "";
    for (let i = to; HEAPU8[i]; i++) t += String.fromCharCode(HEAPU8[i]);
    return Module.kalmirHost.storeMove(f, t);
});
EM_JS(int, host_store_remove, (const char* key), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    return Module.kalmirHost.storeRemove(k) ? 1 : 0;
});

// Longest nap of a wait for a key; a key ends it at once.
constexpr double kKeyNapMs = 1000;
// A game that only polls for keys gives the page its turn this often, so
// that keys can still come in.
constexpr int64_t kPollYieldUs = 50000;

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
    void tell(const std::string& cp437) {
        if (!cp437.empty()) host_narrate(cp437_text(cp437, true).c_str());
    }

    bool ascii_;
    bool finished_ = false;
    unsigned char sent_[kRows * kCols * 2] = {};
    int sent_cursor_[4] = {0, 0, 0, 0};
    bool sent_valid_ = false;
    int64_t last_yield_ = 0;
};

// Sends the page the cells and the cursor, when anything changed since the
// last present. With --ascii the line graphics go as + - | =.
void BrowserBackend::present(const Screen& s) {
    tell(narrate(s));  // at every present, as the line mode tells it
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

// Reads the speed factor, a whole number from 1 to 1000; 0 when it is not one.
int parse_speed(const char* s) {
    char* end = nullptr;
    long v = s ? std::strtol(s, &end, 10) : 0;
    if (!s || !*s || *end || v < 1 || v > 1000) return 0;
    return static_cast<int>(v);
}

// The options the page may pass; anything else is ignored, and so is a bad
// speed (with a word on the console), as a page cannot show a usage.
Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* value = nullptr;
        if (a == "--mute") {
            o.mute = true;
        } else if (a == "--ascii") {
            o.ascii = true;
        } else if (a == "--classic") {
            o.classic = true;
        } else if (a == "--speed") {
            value = i + 1 < argc ? argv[++i] : "";
        } else if (a.compare(0, 8, "--speed=") == 0) {
            value = argv[i] + 8;
        } else if (a == "--lang" && i + 1 < argc) {
            o.lang = argv[++i];
            continue;
        }
        if (!value) continue;
        if (int speed = parse_speed(value))
            o.speed = speed;
        else
            std::fprintf(stderr, "kalmir: --speed needs a whole number from 1 to 1000, not '%s'\n",
                         value);
    }
    return o;
}

// The page's storage (see store.h): the blob under "kalmir-NAME", the ones
// put aside under that key and their suffix. The page has no lock: two tabs
// of one page share one storage, and the later save stands.
std::string store_key;  // empty while closed

}  // namespace

StoreOpen store_open(const std::string& name, std::string* why) {
    store_key.clear();
    if (options().no_save) return StoreOpen::off;
    if (!host_store_ok()) {
        if (why) *why = "the page's storage is not there";
        return StoreOpen::failed;
    }
    store_key = "kalmir-" + name;
    return StoreOpen::ready;
}

void store_close() { store_key.clear(); }

bool store_ready() { return !store_key.empty(); }

std::string store_where(const char* suffix) { return store_key.empty() ? "" : store_key + suffix; }

StoreRead store_read(const char* suffix, std::string* blob) {
    blob->clear();
    if (store_key.empty()) return StoreRead::none;
    const std::string k = store_key + suffix;
    int n = host_store_size(k.c_str());
    if (n < 0) return StoreRead::none;
    if (static_cast<size_t>(n) > kStoreMax) return StoreRead::too_large;
    blob->resize(static_cast<size_t>(n));
    host_store_get(k.c_str(), reinterpret_cast<unsigned char*>(&(*blob)[0]), n);
    return StoreRead::blob;
}

bool store_write(const std::string& blob, std::string* why) {
    if (!store_key.empty() &&
        host_store_put(store_key.c_str(), reinterpret_cast<const unsigned char*>(blob.data()),
                       static_cast<int>(blob.size())))
        return true;
    if (why) *why = "the page's storage refused it";
    return false;
}

bool store_move(const char* from, const char* to, std::string* got) {
    if (store_key.empty()) return false;
    const std::string src = store_key + from, dst = store_key + to;
    int n = host_store_move(src.c_str(), dst.c_str());
    if (n <= 0) return false;
    if (got) *got = n == 1 ? dst : dst + "." + std::to_string(n);
    return true;
}

bool store_remove(const char* suffix) {
    if (store_key.empty()) return false;
    const std::string k = store_key + suffix;
    return host_store_remove(k.c_str()) != 0;
}

void store_kill_at(int) {}

// The program's start in the browser: options, the page's backend, the
// additions' preparation, the game.
int run(int argc, char** argv, int (*game)(), int (*prepare)()) {
    Options o = parse_options(argc, argv);
    set_options(o);
    if (prepare) prepare();
    static BrowserBackend page(o.ascii);
    narration_on(true);  // the page decides whether its reader hears it
    set_backend(&page);
    game();
    teardown();
    return 0;
}

}  // namespace con

// The page's look-ups in code page 437: the code point that shows byte c,
// and the byte of a typed code point (-1 when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned con_unicode(int c) {
    return static_cast<unsigned>(con::cp437_unicode(static_cast<unsigned char>(c)));
}
extern "C" EMSCRIPTEN_KEEPALIVE int con_from_unicode(unsigned u) {
    return con::cp437_from_unicode(static_cast<char32_t>(u));
}

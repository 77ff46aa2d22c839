/*
 * The virtual backend: scripted keys on a virtual clock (see virtual.h for
 * when a scripted key arrives), and a log of what the program showed, paused
 * and sounded. Time jumps: a pause of three seconds costs nothing. At the
 * end of a headless run, print_headless prints what it saw.
 */
#include "console/virtual.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/cp437.h"
#include "console/run.h"
#include "console/screen.h"

namespace con {

// Queues one scripted key.
void VirtualBackend::add_key(int code, int64_t after_ms, bool joined) {
    keys_.push_back({code, after_ms, joined});
}

// Delivers the next key, typed now, with the codes joined to it.
void VirtualBackend::arrive_next() {
    last_arrival_ = now_;
    key_push(keys_[next_++].code);
    while (next_ < keys_.size() && keys_[next_].joined) key_push(keys_[next_++].code);
}

// When a timed key arrives: its delay after the arrival of the key before it.
int64_t VirtualBackend::due(const Key& k) const { return last_arrival_ + k.after_ms * 1000; }

// Delivers every timed key that is due by `until`, in script order.
void VirtualBackend::arrive_timed(int64_t until) {
    while (next_ < keys_.size() && keys_[next_].after_ms >= 0 && due(keys_[next_]) <= until) {
        last_arrival_ = due(keys_[next_]);
        key_push(keys_[next_].code);
        ++next_;
    }
}

// Notes the present in the log and whether anything changed since the last.
void VirtualBackend::present(const Screen& s) {
    bool same = shown_valid_ && std::memcmp(&shown_, &s, sizeof s) == 0;
    if (same) ++idle_presents_;
    shown_ = s;
    shown_valid_ = true;
    note(LogEntry::present, same ? 0 : 1);
    told_ += narrate(s);
}

// Waits in virtual time; throws NoMoreKeys when the game waits for a key
// that the script can no longer give.
void VirtualBackend::wait(Wait how, int64_t deadline) {
    switch (how) {
        case Wait::pause:
            if (deadline < now_) deadline = now_;
            note(LogEntry::pause, deadline - now_);
            arrive_timed(deadline);
            now_ = deadline;
            return;
        case Wait::poll:
            arrive_timed(now_);
            if (!key_waiting() && empty_poll_ >= 0 && now_ > empty_poll_) {
                if (next_ >= keys_.size()) throw NoMoreKeys{};
                if (keys_[next_].after_ms < 0) arrive_next();
            }
            if (key_waiting())
                empty_poll_ = -1;
            else if (empty_poll_ < 0)
                empty_poll_ = now_;
            return;
        case Wait::key:
            empty_poll_ = -1;
            arrive_timed(now_);
            if (key_waiting()) return;
            if (next_ >= keys_.size()) throw NoMoreKeys{};
            if (keys_[next_].after_ms < 0) {
                arrive_next();
            } else {
                now_ = due(keys_[next_]);
                arrive_timed(now_);
            }
            return;
    }
}

// Notes the tone in the log.
void VirtualBackend::tone(unsigned hz) { note(LogEntry::tone, hz); }

// Notes one event at the present time, when the log is kept.
void VirtualBackend::note(LogEntry::Kind kind, int64_t value) {
    if (keep_log_) log_.push_back({kind, now_, value});
}

namespace {

struct Named {
    const char* name;
    int code;  // >= 256: an extended key, 0 and then code - 256
};

const Named kNamed[] = {
    {"Esc", 27},        {"Enter", 13},      {"Bksp", 8},        {"Tab", 9},
    {"Up", 256 + 72},   {"Down", 256 + 80}, {"Left", 256 + 75}, {"Right", 256 + 77},
    {"Home", 256 + 71}, {"End", 256 + 79},  {"PgUp", 256 + 73}, {"PgDn", 256 + 81},
    {"Ins", 256 + 82},  {"Del", 256 + 83},  {"F11", 256 + 133}, {"F12", 256 + 134},
    {"lt", '<'},
};

// The code of a named key, or -1.
int named_code(const std::string& name) {
    for (const Named& n : kNamed)
        if (name == n.name) return n.code;
    if (name.size() >= 2 && name[0] == 'F') {
        int f = std::atoi(name.c_str() + 1);
        if (f >= 1 && f <= 10 && name == "F" + std::to_string(f)) return 256 + 58 + f;
    }
    return -1;
}

// Reads a whole non-negative decimal number, or -1.
long number(const std::string& s) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atol(s.c_str());
}

}  // namespace

// Parses the headless run's key notation into scripted keys.
bool parse_keys(const std::string& script, VirtualBackend& vb, std::string* err) {
    int64_t after = -1;
    auto add = [&](int code) {
        if (code >= 256) {
            vb.add_key(0, after);
            vb.add_key(code - 256, after >= 0 ? 0 : -1, true);
        } else {
            vb.add_key(code, after);
        }
        after = -1;
    };
    for (size_t i = 0; i < script.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(script[i]);
        if (c != '<') {
            add(c);
            continue;
        }
        size_t end = script.find('>', i + 1);
        if (end == std::string::npos) {
            *err = "unclosed '<' at position " + std::to_string(i) + " (write <lt> for '<')";
            return false;
        }
        std::string name = script.substr(i + 1, end - i - 1);
        i = end;
        if (name.compare(0, 5, "wait ") == 0 && number(name.substr(5)) >= 0) {
            after = number(name.substr(5));
        } else if (name.size() > 1 && name[0] == '#' && number(name.substr(1)) >= 0 &&
                   number(name.substr(1)) <= 255) {
            add(static_cast<int>(number(name.substr(1))));
        } else if (named_code(name) >= 0) {
            add(named_code(name));
        } else {
            *err = "unknown key <" + name + ">";
            return false;
        }
    }
    return true;
}

namespace {

// A time in microseconds as milliseconds, with decimals only when needed.
std::string ms(int64_t us) {
    char b[32];
    if (us % 1000 == 0)
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(us / 1000));
    else
        std::snprintf(b, sizeof b, "%.3f", static_cast<double>(us) / 1000.0);
    return b;
}

}  // namespace

void print_headless(VirtualBackend& vb, const Options& opts) {
    const Screen& s = screen();
    if (opts.plain) std::fputs(cp437_text(vb.told_end(), !opts.ascii).c_str(), stdout);
    for (int r = 0; r < kRows && !opts.plain; ++r) {
        std::string row;
        for (int c = 0; c < kCols; ++c) {
            unsigned char ch = s.cell[r][c].ch;
            if (opts.ascii)
                row += cp437_ascii(ch);
            else
                row += cp437_utf8(ch);
        }
        std::printf("%s\n", row.c_str());
    }
    if (opts.attrs && !opts.plain) {
        std::printf("-- attributes\n");
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) std::printf("%02X", s.cell[r][c].attr);
            std::printf("\n");
        }
        std::printf("-- cursor %d %d %s\n", s.left + s.x - 1, s.top + s.y - 1,
                    cursor_hidden() ? "hidden" : "shown");
    }
    if (opts.log) {
        std::printf("-- log\n");
        for (const LogEntry& e : vb.log()) {
            if (e.kind == LogEntry::pause)
                std::printf("%s pause %s\n", ms(e.at).c_str(), ms(e.value).c_str());
            else if (e.kind == LogEntry::tone && e.value)
                std::printf("%s sound %lld\n", ms(e.at).c_str(), static_cast<long long>(e.value));
            else if (e.kind == LogEntry::tone)
                std::printf("%s nosound\n", ms(e.at).c_str());
        }
        std::printf("-- end %s\n", ms(vb.now()).c_str());
    }
}

}  // namespace con

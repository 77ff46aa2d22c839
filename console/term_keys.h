/*
 * The terminal's key decoder: the bytes a terminal sends, turned into the
 * codes the PC's keyboard delivers. Plain byte work without curses, so that
 * it can be checked and fuzzed without a terminal.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace con {

// Microseconds a lone Esc waits for the rest of a sequence, and a control
// string for its next bytes.
constexpr int64_t kEscWait = 25000;

// Where the decoder stands in what the terminal sends.
enum class KeyState {
    ground,      // between keys
    esc,         // after Esc: a sequence, or Esc itself
    csi,         // a control sequence: parameters, intermediates, final byte
    csi_ignore,  // a malformed control sequence, dropped up to its final byte
    linux_fkey,  // "ESC [ [": the Linux console's F1-F5 follows
    mouse,       // "ESC [ M": three bytes of an old-style mouse report
    ss3,         // "ESC O": one key follows
    text,        // a control string (OSC, DCS, APC, PM, SOS) up to its end
    text_esc,    // Esc inside a control string: its end, or the next sequence
    multibyte,   // a character of the locale's encoding, not complete yet
};

// The decoder between reads.
struct KeyReader {
    std::string in;     // bytes read and not decoded yet
    int64_t since = 0;  // when the oldest of them arrived
    KeyState state = KeyState::ground;
    std::string seq;           // the control sequence's bytes so far, or the character's
    bool seq_long = false;     // the sequence outgrew `seq`: no key
    int mouse_left = 0;        // bytes of the mouse report still to come
    int64_t esc_since = 0;     // when the pending Esc arrived, or the string's last bytes
    unsigned char opener = 0;  // the byte after Esc that opened the string (0 for C1)
    bool text_body = false;    // the string has bytes of its own
};

// Adds `n` bytes that the terminal sent at time `t` (microseconds).
void keys_add(KeyReader& r, const unsigned char* p, size_t n, int64_t t);

// Turns the bytes read by time `t` into key codes appended to `out` as the
// keyboard buffer takes them (an extended key as 0 and then its scan code).
// Control sequences and strings are consumed whole however the reads split
// them; a lone Esc is Esc once kEscWait passed without a sequence after it,
// and a string ends once kEscWait passed without its next bytes (one that
// is only its opener, as Alt with a letter sends it, is then Esc and that
// letter).
void keys_decode(KeyReader& r, int64_t t, std::vector<int>& out);

// The time at which what waits in `r` is decoded without more bytes (a lone
// Esc, a control string, or bytes not decoded yet), or -1 when nothing
// waits on the clock.
int64_t keys_due(const KeyReader& r);

}  // namespace con

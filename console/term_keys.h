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

// One key at the start of what the terminal sent: `len` bytes (0 while the
// bytes may still grow into a longer key), giving `code` (-1: nothing for the
// game; 0: an extended key whose scan code is `scan`; else the key's code).
struct TermKey {
    size_t len;
    int code;
    int scan;
};

// Decodes the first key of `p` (n > 0 bytes) as the PC would deliver it.
TermKey read_term_key(const unsigned char* p, size_t n);

// Microseconds a lone Esc waits for the rest of a sequence.
constexpr int64_t kEscWait = 25000;

// The decoder between reads: the bytes read and not yet a whole key.
struct KeyReader {
    std::string in;
    int64_t since = 0;  // when the oldest of them arrived
};

// Adds `n` bytes that the terminal sent at time `t` (microseconds).
void keys_add(KeyReader& r, const unsigned char* p, size_t n, int64_t t);

// Turns the bytes read by time `t` into key codes appended to `out` as the
// keyboard buffer takes them (an extended key as 0 and then its scan code);
// an incomplete sequence waits until kEscWait after its first byte, and is
// then a lone Esc or nothing.
void keys_decode(KeyReader& r, int64_t t, std::vector<int>& out);

// The time at which what waits in `r` is decoded without more bytes, or -1
// when nothing waits.
int64_t keys_due(const KeyReader& r);

}  // namespace con

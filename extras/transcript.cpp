/*
 * The transcript's file (see transcript.h).
 */
#include "extras/transcript.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "console/cp437.h"
#include "extras/language.h"
#include "extras/notebook.h"

namespace kalmir {

namespace {

// Null means no transcript is open, and transcribe then returns without writing.
std::FILE* transcript_file = nullptr;

}  // namespace

int open_transcript(const char* file) {
    if (transcript_file) std::fclose(transcript_file);
    transcript_file = *file ? std::fopen(file, "a") : nullptr;
    // An empty name returns 0 with nothing open; a named file that fails to open returns -1, the
    // earlier transcript being closed already.
    return transcript_file || !*file ? 0 : -1;
}

bool transcribing() { return transcript_file != nullptr; }

void transcribe(const char* place, const std::string& text) {
    if (!transcript_file) return;
    char when[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    std::string s = std::string("[") + when + "] " + _(place) + "\n";
    for (const std::string& r : split_rows(text)) {
        // Each char is one code page 437 character, converted alone; the cast keeps codes above
        // 127 from going negative where char is signed.
        for (char c : r) s += con::cp437_utf8(static_cast<unsigned char>(c));
        s += "\n";
    }
    s += "\n";
    std::fputs(s.c_str(), transcript_file);
    std::fflush(transcript_file);
}

}  // namespace kalmir

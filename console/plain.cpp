/*
 * The line mode's backend: the same game, clock, keys and tones as the
 * terminal's, but what it shows is the narration (narration.h), written to
 * standard output as it comes, in UTF-8 under a UTF-8 locale and in ASCII
 * otherwise. Nothing but text and line feeds goes out: no cursor movement,
 * no colour, no escape sequence of any kind, so TERM does not matter and
 * the output may go to a pipe or a file that a speech or braille program
 * reads.
 *
 * Keys come from the terminal on standard input, raw, one at a time, in the
 * wait that the full screen shares (term_loop.h): Esc at once, the arrows
 * and F1 to F12. The terminal's modes are noted first and given back on
 * every way out, signals included, by the signal handling (term_signals.cpp),
 * told to work on standard input. Ctrl-Z gives them back; once the program
 * is continued, the keyboard is taken again and what waits is told again.
 * A signal that ends the program first ends the line left open.
 */
#include "console/plain.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/cp437.h"
#include "console/narration.h"
#include "console/speaker.h"
#include "console/term_info.h"
#include "console/term_loop.h"
#include "console/term_signals.h"

namespace con {

namespace {

class PlainBackend : public TermLoop {
   public:
    explicit PlainBackend(const Options& opt);
    void present(const Screen& s) override;
    void finish() override;

   protected:
    void release() override {}
    void retake() override;

   private:
    void take_keyboard();
    void tell(const std::string& cp437);

    bool utf8_;
    bool finished_ = false;
    Screen shown_{};  // the model as last presented
};

PlainBackend::PlainBackend(const Options& opt)
    : TermLoop(opt, false), utf8_(!opt.ascii && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    set_leave_sequence("", "");  // nothing to leave: no screen session
    install_handlers();
    take_keyboard();
}

// Puts the keyboard's terminal into raw keys: one at a time, no echo, Enter
// as a carriage return, no flow control; Ctrl-C and Ctrl-Z stay signals.
void PlainBackend::take_keyboard() {
    struct termios t;
    if (tcgetattr(STDIN_FILENO, &t) != 0) return;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    set_screen_taken(true);
}

// Takes the keyboard again after the program was continued (whoever had the
// terminal meanwhile may have changed its modes), and tells what waits.
void PlainBackend::retake() {
    take_keyboard();
    narrate_resume();
    tell(narrate(shown_));
}

// Writes narration to standard output at once.
void PlainBackend::tell(const std::string& cp437) {
    if (cp437.empty()) return;
    const std::string text = cp437_text(cp437, utf8_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Tells what the narration makes of the model.
void PlainBackend::present(const Screen& s) {
    shown_ = s;
    tell(narrate(s));
}

// Ends the last line, closes the speaker and gives the keyboard's modes back.
void PlainBackend::finish() {
    if (finished_) return;
    finished_ = true;
    tell(narration_end());
    speaker_close();
    if (screen_is_taken()) {
        set_screen_taken(false);
        give_modes_back();
    }
}

}  // namespace

Backend* make_plain_backend(const Options& opt) {
    if (!isatty(STDIN_FILENO))
        refuse("standard input is not a terminal (the line mode reads its keys from one)");
    take_ctype_locale();
    if (!note_found_modes(STDIN_FILENO)) refuse("cannot read the terminal's modes");
    if (!open_wake_pipe()) refuse("cannot create a pipe");
    if (!opt.mute) speaker_start();
    return new PlainBackend(opt);
}

}  // namespace con

/*
 * The narration, case by case: a little scene played through the window
 * library and the console on the virtual backend, its keys scripted, and the
 * lines it must tell, exactly. Each scene is what the game does somewhere,
 * cut down to the calls that matter to the narration.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include "console/console.h"
#include "console/narration.h"
#include "console/test_hooks.h"
#include "console/virtual.h"
#include "tests/support/in_process.h"
#include "winlib/test_hooks.h"
#include "winlib/winlib.h"

namespace {

using namespace con;
using namespace win;

// A window of text, as a line's window is: title, two paragraphs.
void line_window() {
    wopens(10, 5, 60, 12, 0x26, 0x20, 18, "Informacie");
    cprintf("\n Vlozte nazov organizacie\n\n\n\n\r meno uzivatela.");
}

void opened() {
    line_window();
    getch();
}

void written_into() {
    line_window();
    getch();
    gotoxy(1, 2);
    cprintf(" Vlozte nazov organizacie");  // the same text again: nothing to tell
    gotoxy(1, 7);
    cprintf(" - telefon 243-815");
    getch();
}

void popup_shown_and_gone() {
    line_window();
    wopens(20, 11, 30, 11, 78, 78, 6, "");
    cprintf(" Moment !");
    delay(2000);
    wclose();
    delay(10);
    cprintf("\n - Nieje v evidencii.");
    getch();
}

void popup_dismissed() {
    line_window();
    getch();
    wopens(40, 5, 65, 10, 38, 32, 17, "Telefonny zoznam");
    cprintf("\n  Milan Orr      243-815");
    getch();
    wclose();
    getch();
}

void number_box() {
    wopens(43, 10, 58, 12, 240, 248, 17, "Zadaj cislo");
    cprintf("\n     ");
    for (int i = 0; i < 7; ++i) {
        const int a = getch();
        cprintf("%c", a);
        for (int p = 0; p < 2; ++p) {  // pulses: tone, pause, silence, pause
            sound(392);
            delay(70);
            nosound();
            delay(60);
        }
        if (i == 2) cprintf("-"), i = 3;
    }
    wclose();
}

char answer[30];

void question_box() {
    line_window();
    window(1, 1, 80, 25);
    gotoxy(14, 11);
    cursoron();
    wgets(answer, 10, "");
    cursoroff();
}

void menu_back() {
    wopen(25, 7, 55, 16, 239, 238, 18, "Mozes urobit");
    cprintf("\n\n\r T - Telefonovat\n\r O - Pozriet na odkaz");
    for (int i = 0; i < 2; ++i) {
        getch();
        wopens(30, 6, 61, 6, 78, 78, 2, "");
        cprintf("  Chces naozaj skoncit ? (a/n) ");
        getch();
        wclose();
    }
    getch();
}

// F2's window as the additions open it from getch's hook.
bool notebook(int scan) {
    if (scan != 60) return false;
    cursoroff();
    wopens(5, 4, 75, 20, 0x70, 0x70, 6, "Zapisnik");
    cprintf(" Informacie\n\r GLEN KESLER\n\r - Nieje v evidencii.");
    while (getch() != 27) {
    }
    wclose();
    cursoron();  // the shape as it was, as the additions put it back
    return true;
}

void notebook_over_question() {
    set_key_hook(notebook);
    question_box();
    set_key_hook(nullptr);
}

struct Case {
    const char* name;
    void (*scene)();
    const char* keys;
    const char* told;
};

// Names the case by its label where a failure prints it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"WindowOpened", opened, " ", "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n"},
    {"TextWrittenIntoAWindowAndARowRedrawnUnchanged", written_into, "  ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n- telefon 243-815\n"},
    {"PopUpShownAndGoneTellsNothingBeneathAgain", popup_shown_and_gone, " ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\nMoment !\n- Nieje v evidencii.\n"},
    {"PopUpClosedByAKeyTellsTheWindowBeneathBriefly", popup_dismissed, "   ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n"
     "Telefonny zoznam\nMilan Orr      243-815\nInformacie\n"},
    {"NumberBoxWithItsPulses", number_box, "243815", "Zadaj cislo\n243-815\n"},
    {"QuestionBoxTypingAndBackspace", question_box, "gle<Bksp><Bksp>x<Enter>",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\ngle\ngl\ngx\n"},
    {"MenuComesBackWhole", menu_back, " n n ",
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n"
     "Chces naozaj skoncit ? (a/n)\n"
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n"
     "Chces naozaj skoncit ? (a/n)\n"
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n"},
    {"NotebookOverAQuestionBoxThenTheQuestionAgain", notebook_over_question,
     "gl<F2><Up><Esc>x<Enter>",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\ngl\n"
     "Zapisnik\nInformacie\nGLEN KESLER\n- Nieje v evidencii.\n"
     "meno uzivatela.\nglx\n"},
};
static_assert(std::size(kCases) >= 8, "every case of the narration has a row");

class Narration : public testing::TestWithParam<Case> {};

TEST_P(Narration, TellsTheseLines) {
    const Case& c = GetParam();
    console_reset();
    wreset();
    VirtualBackend vb;
    std::string err;
    ASSERT_TRUE(parse_keys(c.keys, vb, &err)) << err;
    set_backend(&vb);
    narration_on(true);
    test::returns(c.scene);
    EXPECT_EQ(vb.told_end(), c.told);
    EXPECT_EQ(vb.keys_left(), 0u) << "the scene took every key";
    narration_on(false);
    set_key_hook(nullptr);
    set_backend(nullptr);
    wreset();
}

INSTANTIATE_TEST_SUITE_P(Cases, Narration, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Off, the narration tells nothing and the virtual backend keeps nothing.
TEST(NarrationOff, TellsNothing) {
    console_reset();
    wreset();
    VirtualBackend vb;
    std::string err;
    ASSERT_TRUE(parse_keys(" ", vb, &err));
    set_backend(&vb);
    opened();
    EXPECT_EQ(vb.told_end(), "");
    set_backend(nullptr);
    wreset();
}

}  // namespace

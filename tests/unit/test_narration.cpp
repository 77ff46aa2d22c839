/*
 * The narration, case by case: a little scene played through the window
 * library and the console on the virtual backend, its keys scripted, and the
 * lines it must tell, exactly. Each scene is what the game does somewhere,
 * cut down to the calls that matter to the narration.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fold.h"
#include "console/narration.h"
#include "console/term_keys.h"
#include "console/test_hooks.h"
#include "console/virtual.h"
#include "tests/support/in_process.h"
#include "extras/notebook.h"
#include "winlib/test_hooks.h"
#include "winlib/winlib.h"

namespace {

using namespace con;
using namespace win;

// The words the program hands the narration, short for the cases' sake.
NarrationWords words() {
    NarrationWords w;
    w.key = "(key)";
    w.answer = "(answer)";
    w.yes_no = "(yes/no)";
    w.digits = "(digits)";
    w.empty = "(empty)";
    w.yes_no_marks = {"(a/n)"};
    w.digit_titles = {"Zadaj cislo"};
    return w;
}

// A window of text, as a line's window is: title, two paragraphs.
void line_window() {
    wopens(10, 5, 60, 12, 0x26, 0x20, 18, "Informacie");
    cprintf("\n Vlozte nazov organizacie\n\n\n\n\r meno uzivatela.");
}

void opened() {
    line_window();
    getch();
}

void paragraphs() {
    wopens(10, 5, 60, 14, 0x26, 0x20, 18, "Odkaz");
    cprintf("\n Ahoj Roy,\n\n\r mam novinky.\n\r Zavolaj mi.\n\r RUPERT");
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

// A line that shows a notice, then clears its window and asks, with no key
// between: what changed is told, not a new page.
void cleared_without_a_key() {
    wopens(15, 5, 60, 15, 52, 53, 18, "IBM");
    cprintf("\n Pre poruchu vstupneho pocitaca\n\r vas prepojime na vratnika.");
    delay(3000);
    clrscr();
    cprintf("\n Vratnik Rkmed Rmaxml\n\r Na aku klapku chcete prepojit ?");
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

// The number box as the game dials it: the cursor hidden, each digit echoed.
void number_box() {
    cursoroff();
    wopens(43, 10, 58, 12, 240, 248, 17, "Zadaj cislo");
    cprintf("\n     ");
    for (int i = 0; i < 7; ++i) {
        int a = getch();
        while (a < '0' || a > '9') a = getch();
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

// The answer typed, upper-cased and written back as the line answers.
void question_answered() {
    question_box();
    window(10, 5, 60, 12);
    strupr(answer);
    gotoxy(1, 7);
    cprintf(" %s", answer);
    getch();
}

// The player types "pošta" on a UTF-8 terminal, letters with diacritics
// taken as the base letter or (as the PC did) not at all.
void typed_with_diacritics(bool fold) {
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    const std::string was = before ? before : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return;
    set_folding(fold);
    KeyReader r;
    const std::string typed = "po\xC5\xA1ta\r";
    keys_add(r, reinterpret_cast<const unsigned char*>(typed.data()), typed.size(), 0);
    std::vector<int> codes;
    keys_decode(r, 0, codes);
    for (int c : codes) key_push(c);
    set_folding(false);
    std::setlocale(LC_CTYPE, was.c_str());
    question_answered();
}

void folded() { typed_with_diacritics(true); }
void unfolded() { typed_with_diacritics(false); }

void menu_window() {
    wopen(25, 7, 55, 16, 239, 238, 18, "Mozes urobit");
    cprintf("\n\n\r T - Telefonovat\n\r O - Pozriet na odkaz");
}

void quit_box() {
    wopens(30, 6, 61, 6, 78, 78, 2, "");
    cprintf("  Chces naozaj skoncit ? (a/n) ");
    getch();
    wclose();
}

void menu_back() {
    menu_window();
    for (int i = 0; i < 2; ++i) {
        getch();
        quit_box();
    }
    getch();
}

// The menu's loop: z shows a list until a key, x is no command, q ends;
// a message waits from the second round on.
void menu_loop() {
    menu_window();
    for (int round = 0;; ++round) {
        gotoxy(1, 8);
        cprintf(round > 0 ? "       Zaznamenany odkaz !" : "                          ");
        const int a = getch();
        if (a == 'q') return;
        if (a != 'z') continue;
        wopens(40, 5, 65, 10, 38, 32, 17, "Telefonny zoznam");
        cprintf("\n  Milan Orr      243-815");
        getch();
        wclose();
    }
}

// A question that asks again at a key that is no answer.
void asked_again() {
    wopens(30, 6, 61, 6, 78, 78, 2, "");
    cprintf("  Hrat znova ? (a/n)");
    while (getch() != 'n') {
    }
    wclose();
}

// Windows that the additions open over a wait, from getch's hook: F1 one
// that any key closes, F3 another, F2 one that Esc closes.
void popup_until_key(const char* title, const char* text) {
    cursoroff();
    wopens(5, 4, 75, 20, 0x70, 0x70, 6, title);
    cprintf("%s", text);
    if (getch() == 0) getch();
    wclose();
}

bool additions(int scan) {
    if (scan == 59) popup_until_key("Pomoc", "\n F2: zapisnik");
    if (scan == 61) popup_until_key("Napoveda", "\n Skus heslo.");
    if (scan != 60) return scan == 59 || scan == 61;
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
    set_key_hook(additions);
    question_box();
}

void quit_after_help() {
    set_key_hook(additions);
    menu_window();
    getch();
    quit_box();
    getch();
}

// IBM's extension, read by the console's own line, a hint over it.
void extension_after_hint() {
    set_key_hook(additions);
    wopens(15, 5, 60, 15, 52, 53, 18, "IBM");
    cprintf("\n Vratnik Rkmed Rmaxml\n\r Na aku klapku chcete prepojit ?\n\n\r Klapka : ");
    int n = 0;
    scanf("%d", &n);
    cprintf("\n\n\r Tato klapka neexistuje.");
    getch();
}

// The ministry's code above its password box, a hint over the box.
void code_after_hint() {
    set_key_hook(additions);
    wopens(10, 5, 60, 15, 0x4F, 0x4E, 18, "Ministerstvo vnutra");
    cprintf("\n Vlozte vstupne heslo podla\n\r kodu 34,26,24,28,15.");
    window(1, 1, 80, 25);
    gotoxy(14, 12);
    cursoron();
    wgets(answer, 10, "Vstupne heslo");
    cursoroff();
}

// The answering machine: two messages in one window, a key each.
void two_messages() {
    wopens(6, 6, 51, 14, 49, 48, 17, "Odkaz");
    for (const char* m : {"\n Ahoj Roy,\n\r zavolaj mi.\n\r RUPERT",
                          "\n Ahoj Roy, ak ti to pomoze:\n\r UE 06506839\n\r MILAN"}) {
        clrscr();
        cprintf("%s", m);
        getch();
    }
    wclose();
}

// Pages of advice in one window, the keys named at its foot on each.
void pages_with_keys() {
    wopens(5, 4, 75, 12, 0x1F, 0x1E, 6, "Napoveda");
    for (const char* t :
         {"\n Zavolaj Informacie.", "\n Opytaj sa na RUPERTA.", "\n Zapis si cislo."}) {
        clrscr();
        cprintf("%s", t);
        gotoxy(1, 8);
        cprintf(" Enter: dalsia rada    Esc: spat");
        if (getch() == 27) break;
    }
    wclose();
}

// A story resumed: where it stands is said once the menu waits.
void resumed() {
    narration_say("Rupert Slade: Ahoj Roy,");
    menu_window();
    getch();
}

// The notebook of the additions, three entries longer than its view.
void notebook_window() {
    kalmir::notebook.clear();
    std::string text;
    for (int i = 1; i <= 14; ++i) text += " riadok " + std::to_string(i) + (i < 14 ? "\n\r" : "");
    kalmir::notebook.push_back({"Odkaz", " Ahoj Roy,\n\r zavolaj mi.\n\r RUPERT"});
    kalmir::notebook.push_back({"Informacie", text});
    kalmir::notebook.push_back({"Milan Orr", " Ahoj Roy,\n\r ROSA NELL.\n\r MILAN"});
    kalmir::show_notebook();
    kalmir::notebook.clear();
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
    {"WindowOpened", opened, " ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(key)\n"},
    {"BlankRowsBetweenParagraphsOnceEach", paragraphs, " ",
     "Odkaz\nAhoj Roy,\n\nmam novinky.\nZavolaj mi.\nRUPERT\n(key)\n"},
    {"TextWrittenIntoAWindowAndARowRedrawnUnchanged", written_into, "  ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(key)\n"
     "- telefon 243-815\n(key)\n"},
    {"ClearedWithoutAKeyTellsWhatChanged", cleared_without_a_key, " ",
     "IBM\nPre poruchu vstupneho pocitaca\nvas prepojime na vratnika.\n"
     "Vratnik Rkmed Rmaxml\nNa aku klapku chcete prepojit ?\n(key)\n"},
    {"PopUpShownAndGoneTellsNothingBeneathAgain", popup_shown_and_gone, " ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\nMoment !\n"
     "- Nieje v evidencii.\n(key)\n"},
    {"PopUpClosedByAKeyTellsWhatWaitsBeneath", popup_dismissed, "   ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(key)\n"
     "Telefonny zoznam\nMilan Orr      243-815\n(key)\nInformacie\n"
     "Vlozte nazov organizacie\n\nmeno uzivatela.\n(key)\n"},
    {"NumberBoxDialledOnOneLine", number_box, "243x815", "Zadaj cislo\n(digits)\n243-815\n"},
    {"QuestionBoxTypingAndBackspace", question_box, "gle<Bksp><Bksp>x<Enter>",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\ngle\ngl\ngx\n"},
    {"EscAtAQuestionIsTheEmptyAnswer", question_box, "gl<Esc>",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\ngl\n(empty)\n"},
    {"NotebookOverAQuestionBoxThenTheQuestionAndItsLine", notebook_over_question,
     "gl<F2><Esc><Enter>",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\ngl\n"
     "Zapisnik\nInformacie\nGLEN KESLER\n- Nieje v evidencii.\n(key)\nInformacie\n"
     "Vlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\ngl\n"},
    {"ExtensionAfterAHint", extension_after_hint, "<F3> 1<Enter> ",
     "IBM\nVratnik Rkmed Rmaxml\nNa aku klapku chcete prepojit ?\n\nKlapka :\n"
     "(answer)\nNapoveda\nSkus heslo.\n(key)\nIBM\nVratnik Rkmed Rmaxml\n"
     "Na aku klapku chcete prepojit ?\n\nKlapka :\n(answer)\nKlapka : 1\n"
     "Tato klapka neexistuje.\n(key)\n"},
    {"CodeAfterAHint", code_after_hint, "<F3> x<Enter>",
     "Ministerstvo vnutra\nVlozte vstupne heslo podla\nkodu 34,26,24,28,15.\n"
     "Vstupne heslo\n(answer)\nNapoveda\nSkus heslo.\n(key)\nMinisterstvo vnutra\n"
     "Vlozte vstupne heslo podla\nkodu 34,26,24,28,15.\nVstupne heslo\n(answer)\nx\n"},
    {"QuitQuestionAfterHelp", quit_after_help, "<Esc><F1> n ",
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n(key)\n"
     "Chces naozaj skoncit ? (a/n)\n(yes/no)\nPomoc\nF2: zapisnik\n(key)\n"
     "Chces naozaj skoncit ? (a/n)\n(yes/no)\nn\nMozes urobit\n(key)\n"},
    {"MenuComesBackBrieflyAndWholeWhenAsked", menu_back, " n n ",
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n(key)\n"
     "Chces naozaj skoncit ? (a/n)\n(yes/no)\nn\nMozes urobit\n(key)\n"
     "Chces naozaj skoncit ? (a/n)\n(yes/no)\nn\nMozes urobit\n(key)\n"},
    {"MenuToldOnceThenItsMessageAndWholeAtANonCommand", menu_loop, "z z xq",
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\n(key)\nTelefonny zoznam\n"
     "Milan Orr      243-815\n(key)\nMozes urobit\nZaznamenany odkaz !\n(key)\n"
     "Telefonny zoznam\nMilan Orr      243-815\n(key)\nMozes urobit\n"
     "Zaznamenany odkaz !\n(key)\nMozes urobit\nT - Telefonovat\n"
     "O - Pozriet na odkaz\n\nZaznamenany odkaz !\n(key)\n"},
    {"KeyThatAsksAgainIsEchoedAndAsked", asked_again, "xn",
     "Hrat znova ? (a/n)\n(yes/no)\nx\nHrat znova ? (a/n)\n(yes/no)\nn\n"},
    {"SecondMessageUnderItsTitle", two_messages, "  ",
     "Odkaz\nAhoj Roy,\nzavolaj mi.\nRUPERT\n(key)\nOdkaz\n"
     "Ahoj Roy, ak ti to pomoze:\nUE 06506839\nMILAN\n(key)\n"},
    {"KeyHelpOfAPageToldOncePerOpening", pages_with_keys, "<Enter><Enter><Esc>",
     "Napoveda\nZavolaj Informacie.\n\nEnter: dalsia rada    Esc: spat\n(key)\n"
     "Napoveda\nOpytaj sa na RUPERTA.\n(key)\nNapoveda\nZapis si cislo.\n(key)\n"},
    {"ResumedStorySaysWhereItStands", resumed, " ",
     "Mozes urobit\nT - Telefonovat\nO - Pozriet na odkaz\nRupert Slade: Ahoj Roy,\n"
     "(key)\n"},
    {"DiacriticsTypedAsTheBaseLetter", folded, " ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\nposta\n"
     "POSTA\n(key)\n"},
    {"DiacriticsAsThePcHadThem", unfolded, " ",
     "Informacie\nVlozte nazov organizacie\n\nmeno uzivatela.\n(answer)\npota\nPOTA\n"
     "(key)\n"},
    {"NotebookMovedAtItsBottomMiddleAndTop", notebook_window,
     "<Down><Up><PgUp><PgUp><Up><Down><Home><End><PgDn><Esc>",
     "Zapisnik\nHore, Dole: riadok; PgUp, PgDn: strana\n"
     "Home, End: zapis; Esc: zavriet\nMilan Orr\nAhoj Roy,\nROSA NELL.\nMILAN\n"
     "(koniec)\nriadok 1\nOdkaz\nAhoj Roy,\nzavolaj mi.\nRUPERT\n\nInformacie\n"
     "(zaciatok)\n(zaciatok)\nriadok 13\nOdkaz\nAhoj Roy,\nzavolaj mi.\nRUPERT\n"
     "Milan Orr\nAhoj Roy,\nROSA NELL.\nMILAN\n(koniec)\n"},
};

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
    set_narration_words(words());
    test::returns(c.scene);
    EXPECT_EQ(vb.told_end(), c.told);
    EXPECT_EQ(vb.keys_left(), 0u) << "the scene took every key";
    narration_on(false);
    set_narration_words({});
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

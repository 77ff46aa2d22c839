/*
 * The notebook, the help and the transcript, with the game played in this
 * process on the virtual backend (as the fuzzer plays it): the game from a
 * fresh start with scripted keys, F1 and F2 handed to the help and the
 * notebook by the program's own hook. When the keys are used up the game
 * waits for one more; the console's whole state at that moment (every cell,
 * the console window, the attribute, the cursor and its shape, the windows
 * open) is what a test compares.
 *
 * The winning road is the shared one (tests/support/road.h), which the road
 * test and the benchmarks play too.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/reset.h"
#include "console/screen.h"
#include "console/store.h"
#include "console/virtual.h"
#include "extras/start.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "extras/notebook.h"
#include "extras/save_format.h"
#include "extras/transcript.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"
#include "tests/support/road.h"
#include "tests/support/cells.h"
#include "tests/support/temp_folder.h"
#include "winlib/winlib.h"

namespace {

// The road to the winning ending, up to the ending's wait for its key.
const std::string kRoad = [] {
    std::string k = test::winning_road(test::Language::slovak).keys;
    k.pop_back();
    return k;
}();

// The console as the player finds it at a wait.
struct State {
    con::Screen s;
    int windows;
    std::vector<kalmir::Entry> notebook;
};

// Plays from a fresh start until the keys are used up (or the game ends).
State played(const std::string& keys) {
    con::VirtualBackend vb;
    test::InProcess game(vb);
    std::string err;
    EXPECT_TRUE(game.keys(keys, &err)) << err;
    game.play();
    return State{con::screen(), win::wlast(), kalmir::notebook};
}

// Where two states differ, in words; "" when they are the same.
std::string difference(const State& a, const State& b) {
    std::ostringstream d;
    for (int y = 1; y <= con::kRows; ++y)
        for (int x = 1; x <= con::kCols; ++x)
            if (!(a.s.cell[y - 1][x - 1] == b.s.cell[y - 1][x - 1])) {
                d << "cell (" << x << "," << y << ") ";
                y = con::kRows;
                break;
            }
    if (a.s.left != b.s.left || a.s.top != b.s.top || a.s.right != b.s.right ||
        a.s.bottom != b.s.bottom)
        d << "window ";
    if (a.s.attr != b.s.attr) d << "attribute ";
    if (a.s.x != b.s.x || a.s.y != b.s.y) d << "cursor ";
    if (a.s.cursor_start != b.s.cursor_start || a.s.cursor_end != b.s.cursor_end) d << "shape ";
    if (a.windows != b.windows) d << "windows ";
    return d.str();
}

// The waits of the game, each reached by its keys.
struct Wait {
    const char* label;
    const char* keys;
};
const Wait kWaits[] = {
    {"introduction", ""},
    {"menu", " "},
    {"menu, a message waiting", " t111111rupert slade<Enter> "},
    {"phone book", " z"},
    {"empty answering machine", " o"},
    {"a message played", " t111111rupert slade<Enter> o"},
    {"quit question", " <Esc>"},
    {"number box, two digits", " t24"},
    {"question box, empty", " t111111"},
    {"question box, half a name", " t111111rupert sl"},
    {"directory assistance's answer", " t111111rupert slade<Enter>"},
    {"a line's story text", " t812224gallop<Enter>"},
    {"a line's refusal", " t812224nie<Enter>"},
    {"post office's yes or no", " t222333"},
    {"the bank's account", " t244442eex 49"},
    {"the bank's password", " t244442eex 498269<Enter>fli"},
    {"the bank's transfer", " t244442eex 498269<Enter>flint<Enter>tnv"},
    {"numeric prompt", " t13826512"},
    {"the doorman's extension", " t2334824"},
    {"the ending", nullptr},
};

// Names a wait by its label in the test's messages.
void PrintTo(const Wait& c, std::ostream* os) { *os << c.label; }

class AtEveryWait : public ::testing::TestWithParam<Wait> {};

// The keys of a wait (the ending's: the whole road but its last key).
std::string keys_of(const Wait& c) { return c.keys ? c.keys : kRoad.substr(0, kRoad.size() - 1); }

TEST_P(AtEveryWait, NotebookAndHelpLeaveEverythingAsItWas) {
    const std::string k = keys_of(GetParam());
    const State before = played(k);
    for (const char* open_close : {"<F2><Esc>", "<F2><F2>", "<F2><PgUp><Home><Down><End><Esc>",
                                   "<F1>x", "<F1><Esc>", "<F1><F2>", "<F2><F1><Esc>"}) {
        const State after = played(k + open_close);
        EXPECT_EQ(difference(before, after), "") << open_close;
        EXPECT_EQ(after.notebook.size(), before.notebook.size()) << open_close;
    }
}

TEST_P(AtEveryWait, NotebookOpensInItsWindowOverTheWait) {
    const State st = played(keys_of(GetParam()) + "<F2>");
    EXPECT_NE(test::whole_row(st.s, 2).find("  Zapisnik "), std::string::npos)
        << test::whole_row(st.s, 2);
    EXPECT_EQ(st.s.cell[21][3].ch, 200) << "the bottom-left corner of a double frame";
    EXPECT_EQ(st.s.cell[22][77 - 1].attr, 0x07) << "the shadow";
    EXPECT_NE(st.s.cursor_start & 0x20, 0) << "no cursor in it";
}

INSTANTIATE_TEST_SUITE_P(Waits, AtEveryWait, ::testing::ValuesIn(kWaits), [](const auto& p) {
    std::string n;
    for (const char* c = p.param.label; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
    return n;
});

TEST(ExtrasNotebook, QuestionBoxKeepsWhatWasTypedAndGoesOn) {
    const State straight = played(" t111111rupert slade<Enter>");
    const State s_f2 = played(" t111111rupert sl<F2><Esc>ade<Enter>");
    const State s_f1 = played(" t111111rupert sl<F1> ade<Enter>");
    EXPECT_EQ(difference(straight, s_f2), "");
    EXPECT_EQ(difference(straight, s_f1), "");
    EXPECT_NE(test::whole_row(straight.s, 10).find("   - telefon 812-224"), std::string::npos);
}

TEST(ExtrasNotebook, EmptyNotebookSaysSo) {
    const State st = played(" <F2>");
    bool says = false;
    for (int y = 3; y <= 22; ++y)
        says = says ||
               test::whole_row(st.s, y).find("Zapisnik je zatial prazdny.") != std::string::npos;
    EXPECT_TRUE(says);
    EXPECT_TRUE(st.notebook.empty());
}

// The rows of the window's text area (columns 5 to 73, rows 3 to 21).
std::vector<std::string> window_rows(const State& st) {
    std::vector<std::string> r;
    for (int y = 3; y <= 21; ++y) r.push_back(test::whole_row(st.s, y).substr(4, 69));
    return r;
}

TEST(ExtrasNotebook, NewestAtTheBottomAndTheKeysMoveOverTheRest) {
    const std::string k = kRoad.substr(0, kRoad.find("t777777rymhr"));
    const std::vector<std::string> end = window_rows(played(k + "<F2>"));
    const std::string last = kalmir::texty[kalmir::kThiefsNumber];
    std::string bottom = end[17];
    bottom.erase(bottom.find_last_not_of(' ') + 1);
    EXPECT_EQ(bottom, " " + last.substr(last.rfind('\r') + 1))
        << "the newest entry's last row at the bottom";
    const std::vector<std::string> home = window_rows(played(k + "<F2><Home>"));
    EXPECT_EQ(home[0].rfind(" Informacie", 0), 0u) << home[0];
    EXPECT_EQ(home[1].rfind("  RUPERT SLADE", 0), 0u) << home[1];
    EXPECT_EQ(window_rows(played(k + "<F2><Home><Down>"))[0], home[1]);
    EXPECT_EQ(window_rows(played(k + "<F2><Home><Up>")), home) << "no row above the first";
    std::string down18;
    for (int i = 0; i < 18; ++i) down18 += "<Down>";
    EXPECT_EQ(window_rows(played(k + "<F2><Home><PgDn>")),
              window_rows(played(k + "<F2><Home>" + down18)));
    EXPECT_EQ(window_rows(played(k + "<F2><Home><PgDn><PgUp>")), home);
    EXPECT_EQ(window_rows(played(k + "<F2><Home><End>")), end);
    EXPECT_EQ(window_rows(played(k + "<F2><End><Down>")), end) << "no row below the last";
    EXPECT_EQ(window_rows(played(k + "<F2>x<Left>")), end) << "other keys do nothing";
}

// The clues of the road, where each comes from, in the order they come.
struct Trace {
    const char* place;
    const char* clue;
};
const Trace kTraces[] = {
    {"Informacie", "812-224"},
    {"Odkaz", "GALLOP"},
    {"Rupert Slade", "TNV 13397"},
    {"Rupert Slade", "LANTERNS"},
    {"Odkaz", "PLOVER"},
    {"Milan Orr", "ROSA NELL"},
    {"IBM", "Vratnik Rkmed Rmaxml"},
    {"Informacie", "824-335"},
    {"Odkaz", "UE 06506839"},
    {"Ministerstvo vnutra", "GLEN DEXTER"},
    {"Odkaz", "rieka"},
    {"Rkmed Rmaxml", "zmenil si meno"},
    {"Odkaz", "GUS TREMAINE"},
    {"Odkaz", "YD 5411620"},
    {"Rosa Nell", "970"},
    {"Posta", "245-835"},
    {"Fred Burr", "PEMBROKE"},
    {"Odkaz", "KH 89627840"},
    {"Ministerstvo vnutra", "CU 9557"},
    {"Jones Electronics", "DROSTOV"},
    {"Kip Drostov", "FLINT"},
    {"Fred Burr", "2014"},
    {"Gus Tremaine", "EEX 498269"},
    {"Banka", "1.000.000 $"},
};

TEST(ExtrasNotebook, WinningRoadHoldsEveryClueOnceInOrder) {
    const State st = played(kRoad);
    const std::vector<kalmir::Entry>& z = st.notebook;
    size_t before = 0;
    for (const Trace& s : kTraces) {
        SCOPED_TRACE(s.clue);
        std::vector<size_t> where;
        for (size_t i = 0; i < z.size(); ++i)
            if (z[i].place == s.place && z[i].text.find(s.clue) != std::string::npos)
                where.push_back(i);
        ASSERT_EQ(where.size(), 1u) << "from " << s.place;
        EXPECT_GE(where[0], before) << "in the order it came";
        before = where[0];
    }
    for (size_t i = 0; i < z.size(); ++i)
        for (size_t j = i + 1; j < z.size(); ++j)
            EXPECT_FALSE(z[i].place == z[j].place && z[i].text == z[j].text)
                << "entry " << i << " again as " << j << ": " << z[i].text;
    EXPECT_EQ(z.front().text, " RUPERT SLADE\n\r   - telefon 812-224");
    EXPECT_EQ(z[1].text, kalmir::texty[kalmir::kRupertsPassword]) << "a message as it was played";
}

TEST(ExtrasNotebook, SameTextFromTheSamePlaceInARowIsTakenOnce) {
    const State st = played(
        " t111111rupert slade<Enter> t111111rupert slade<Enter> t111111milan orr<Enter> "
        "t111111rupert slade<Enter> ");
    std::vector<std::string> place;
    for (const kalmir::Entry& z : st.notebook) place.push_back(z.place + ":" + z.text.substr(0, 8));
    EXPECT_EQ(place, (std::vector<std::string>{"Informacie: RUPERT ", "Informacie: MILAN O",
                                               "Informacie: RUPERT "}));
}

// What a line or a desk replies is noted as the screen shows it: the rows
// its reply took (directory assistance: the name asked for and the answer),
// or the whole exchange of its window: at the bank, at IBM (the doorman's
// name), and on the doorman's line once it took the password (its O.K.)
// but not the name. A refused password is no clue and is not noted.
struct Reply {
    const char* name;
    const char* keys;
    std::vector<kalmir::Entry> entries;  // the notebook after the call, in order
};
const Reply kReplies[] = {
    {"directory_unknown",
     " t111111xyz<Enter> ",
     {{"Informacie", " XYZ\n\r   - Nieje v evidencii."}}},
    {"post_office_number",
     " t222333a970<Enter>gus tremaine<Enter> ",
     {{"Posta", " GUS TREMAINE telefonovava na cislo 245-835."}}},
    {"post_office_unknown",
     " t222333a970<Enter>nobody<Enter> ",
     {{"Posta", " Toho bohuzial neviem."}}},
    {"ministry_no_such_record",
     " t777777nfsyh<Enter>xx<Enter> ",
     {{"Ministerstvo vnutra", " Take cislo neexistuje !"}}},
    {"jones_no_such_number",
     " t244445xx<Enter> ",
     {{"Jones Electronics", " Take cislo neexistuje."}}},
    {"gus_account", " t9877892014<Enter> ", {{"Gus Tremaine", " 2014 : EEX 498269"}}},
    {"ibm_doorman",
     " t2334821<Enter> ",
     {{"IBM",
       " Vratnik Rkmed Rmaxml\n\r Na aku klapku chcete prepojit ?\n\r Klapka : 1\n\r"
       " Tato klapka neexistuje."}}},
    {"doorman_password_right_name_wrong",
     " t824335river<Enter>nobody<Enter> ",
     {{"Rkmed Rmaxml",
       " Sukromna linka\n\r Rkmed Rmaxml\n\r O.K.\n\r Nemam chut s vami hovorit."}}},
    {"doorman_password_wrong", " t824335nobody<Enter> ", {}},
    {"bank_wrong_password",
     " t244442eex 498269<Enter>x<Enter> ",
     {{"Banka",
       " Vlozte cislo konta, z ktoreho budes brat\n\r Zadaj jeho heslo\n\r Nespravne heslo."}}},
    {"bank_empty_account",
     " t244442tnv 13397<Enter> ",
     {{"Banka", " Vlozte cislo konta, z ktoreho budes brat\n\r Na tomto konte je 0 $."}}},
    {"bank_transfer",
     " t244442eex 498269<Enter>flint<Enter>ab 1<Enter>pw<Enter> ",
     {{"Banka", " O.K.\n\r Na tomto konte je 1.000.000 $"},
      {"Banka", " Na ake konto si ho zelas previest ?\n\r ab 1\n\r pw\n\r O.K."}}},
};

// A case is shown by its name when it fails.
void PrintTo(const Reply& r, std::ostream* os) { *os << r.name; }

class NotebookReply : public ::testing::TestWithParam<Reply> {};

TEST_P(NotebookReply, IsNotedAsTheScreenShowsIt) {
    const State st = played(GetParam().keys);
    ASSERT_EQ(st.notebook.size(), GetParam().entries.size());
    for (size_t i = 0; i < st.notebook.size(); ++i) {
        EXPECT_EQ(st.notebook[i].place, GetParam().entries[i].place) << "entry " << i;
        EXPECT_EQ(st.notebook[i].text, GetParam().entries[i].text) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NotebookReply, ::testing::ValuesIn(kReplies),
                         [](const ::testing::TestParamInfo<Reply>& i) {
                             return std::string(i.param.name);
                         });

// The entries of a transcript: each a line "[date time] place", its text's
// rows, a blank line.
std::vector<kalmir::Entry> read_back(const std::string& file, std::vector<std::string>* moments) {
    std::ifstream in(file);
    std::vector<kalmir::Entry> z;
    for (std::string l; std::getline(in, l);) {
        if (l.size() > 22 && l[0] == '[' && l[20] == ']' && l[21] == ' ') {
            if (!z.empty()) z.back().text.erase(z.back().text.size() - 2);  // the blank line
            z.push_back({l.substr(22), ""});
            moments->push_back(l.substr(1, 19));
        } else if (!z.empty()) {
            z.back().text += (z.back().text.empty() ? "" : "\n\r") + l;
        }
    }
    if (!z.empty()) z.back().text.erase(z.back().text.size() - 2);
    return z;
}

TEST(Transcript, HoldsTheNotebooksEntriesAsTheyCome) {
    const test::TempFolder dir("kalmir-transcript");
    const std::string name = dir.path() + "/transcript";
    ASSERT_EQ(kalmir::open_transcript(name.c_str()), 0);
    const State st = played(kRoad);
    kalmir::open_transcript("");
    std::vector<std::string> moments;
    const std::vector<kalmir::Entry> z = read_back(name, &moments);
    ASSERT_EQ(z.size(), st.notebook.size());
    for (size_t i = 0; i < z.size(); ++i) {
        EXPECT_EQ(z[i].place, st.notebook[i].place) << i;
        EXPECT_EQ(z[i].text, st.notebook[i].text) << i;
        EXPECT_EQ(moments[i].size(), 19u);
        EXPECT_EQ(moments[i][4], '-');
        EXPECT_EQ(moments[i][13], ':');
    }
}

TEST(Transcript, MissingFolderCannotBeOpened) {
    EXPECT_EQ(kalmir::open_transcript("/nonexistent-folder/kalmir.txt"), -1);
    kalmir::open_transcript("");
}

// A host with a screen reader: what it was told, and the texts it was
// offered while a window stood ("(none)" when one was withdrawn).
class ScreenReader : public con::VirtualBackend {
   public:
    void announce(const char* t) override { told.push_back(t); }
    void show_text(const char* t) override { offered.push_back(t ? t : "(none)"); }
    std::vector<std::string> told, offered;
};

TEST(ExtrasNotebook, EachNewEntryIsToldAndTheOpenNotebookOfferedAsText) {
    ScreenReader vb;
    {
        test::InProcess game(vb);
        std::string err;
        ASSERT_TRUE(game.keys(" t111111rupert slade<Enter> o <F2><Esc>", &err));
        game.play();
    }
    ASSERT_EQ(vb.told.size(), 2u);
    EXPECT_EQ(vb.told[0], "Informacie: RUPERT SLADE - telefon 812-224");
    EXPECT_EQ(vb.told[1].rfind("Odkaz: Ahoj Roy, mam pre teba novinky.", 0), 0u) << vb.told[1];
    ASSERT_EQ(vb.offered.size(), 2u);
    EXPECT_EQ(vb.offered[0].rfind(
                  "Zapisnik\n Informacie\n  RUPERT SLADE\n    - telefon 812-224\n\n Odkaz\n", 0),
              0u)
        << vb.offered[0];
    EXPECT_EQ(vb.offered[1], "(none)") << "withdrawn when it closes";
}

TEST(ExtrasHelp, ItsTextIsOfferedToTheReaderWhileItIsOpen) {
    ScreenReader vb;
    {
        test::InProcess game(vb);
        std::string err;
        ASSERT_TRUE(game.keys(" <F1> ", &err));
        game.play();
    }
    ASSERT_EQ(vb.offered.size(), 2u);
    EXPECT_NE(vb.offered[0].find(" V menu:  T - telefonovat   Z - telefonny zoznam\n"),
              std::string::npos)
        << vb.offered[0];
    EXPECT_NE(vb.offered[0].find(" Pomoc zatvoris hocijakym klavesom."), std::string::npos)
        << vb.offered[0];
    EXPECT_EQ(vb.offered[1], "(none)") << "withdrawn when it closes";
}

// ---------------------------------------------------------------------------
// A full notebook, a long one's window, repeats, and the transcript's file.

// The notebook as `note` leaves it after `fill` from a fresh start.
std::vector<kalmir::Entry> noted(const std::function<void()>& fill) {
    con::VirtualBackend vb;
    test::InProcess game(vb);
    fill();
    return kalmir::notebook;
}

TEST(ExtrasNotebook, AFullNotebookKeepsTheNewestAndSaysSoOnce) {
    const std::vector<kalmir::Entry> z = noted([] {
        for (int i = 1; i <= 600; ++i)
            kalmir::note("Informacie",
                         (std::to_string(i) + std::string(kalmir::kMaxText, '.')).c_str());
        kalmir::note("Rosa Nell", " 970");
    });
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z.front().place, "Zapisnik");
    EXPECT_EQ(z.front().text, " Najstarsie zapisy sa uz do zapisnika nezmestili.");
    size_t notices = 0;
    for (const kalmir::Entry& e : z) notices += e.place == "Zapisnik";
    EXPECT_EQ(notices, 1u) << "said once";
    EXPECT_EQ(z.back().text, " 970") << "the newest kept";
    EXPECT_EQ(z[z.size() - 2].text.rfind("600.", 0), 0u) << "and those before it, in order";
    kalmir::SavedStory u, back;
    u.sprava[kalmir::kRupertReport] = u.sprava[kalmir::kMilanReport] = 1;
    u.notebook = z;
    const std::string b = kalmir::pack_save(u);
    EXPECT_LE(b.size(), con::kStoreMax);
    ASSERT_EQ(kalmir::unpack_save(b, &back), nullptr);
    EXPECT_EQ(back.notebook.size(), z.size()) << "a save holds the whole notebook";
}

TEST(ExtrasNotebook, PositionPastTenThousandRowsLeavesTheKeysAlone) {
    con::VirtualBackend vb;
    test::InProcess game(vb);
    for (int i = 0; i < 3400; ++i) kalmir::notebook.push_back({"Odkaz", std::to_string(i)});
    game.play(kalmir::show_notebook);  // open until the keys run out
    const std::string keys = " Sipky PgUp PgDn Home End: listovat   Esc F2: zavriet";
    std::string row = test::whole_row(con::screen(), 21).substr(4, 69);
    EXPECT_EQ(row.substr(0, keys.size() + 1), keys + " ") << row;
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row.substr(row.rfind(' ') + 1), "10199/10199") << "the last row in view, of all";
}

TEST(ExtrasNotebook, TheSameTextFromAnotherPlaceIsNoRepeat) {
    const std::vector<kalmir::Entry> z = noted([] {
        kalmir::note("Rupert Slade", kalmir::texty[kalmir::kRupertsBriefing]);
        kalmir::note("Odkaz", kalmir::texty[kalmir::kRupertsBriefing]);
        kalmir::note("Odkaz", kalmir::texty[kalmir::kRupertsBriefing]);
    });
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].place, "Rupert Slade");
    EXPECT_EQ(z[1].place, "Odkaz");
}

TEST(Transcript, EachEntryIsInTheFileWhileTheGameGoesOn) {
    const test::TempFolder dir("kalmir-transcript");
    const std::string there = dir.path() + "/there.txt", later = dir.path() + "/new.txt";
    std::ofstream(there) << "before\n";
    for (const std::string& f : {there, later}) {
        ASSERT_EQ(kalmir::open_transcript(f.c_str()), 0) << f;
        EXPECT_EQ(test::read_file(f), f == there ? "before\n" : "")
            << "nothing made before an entry";
        noted([] { kalmir::note("Informacie", " RUPERT SLADE\n\r   - telefon 812-224"); });
        const std::string t = test::read_file(f);  // the transcript still open
        EXPECT_NE(t.find("] Informacie\n RUPERT SLADE\n   - telefon 812-224\n\n"),
                  std::string::npos)
            << f << ": " << t;
    }
    kalmir::open_transcript("");
}

TEST(Transcript, AReaderThatGoesAwayEndsTheTranscriptNotTheGame) {
    const test::TempFolder dir("kalmir-transcript");
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(kalmir::open_transcript(fifo.c_str()), 0);
    ::close(reader);  // the reader goes away: a write now raises SIGPIPE
    con::VirtualBackend vb;
    bool still = true;
    {
        test::InProcess game(vb);
        vb.add_key(' ');  // closes the one line that tells it
        kalmir::note("Informacie", " RUPERT SLADE");
        still = kalmir::transcribing();
        kalmir::note("Informacie", " MILAN ORR");  // would wait for a key if it told again
    }
    kalmir::open_transcript("");
    sigset_t waiting;
    sigpending(&waiting);
    EXPECT_FALSE(sigismember(&waiting, SIGPIPE)) << "no SIGPIPE left behind";
    EXPECT_FALSE(still) << "the transcript ends";
    EXPECT_EQ(vb.keys_left(), 0u) << "told, with a key to read it";
}

}  // namespace

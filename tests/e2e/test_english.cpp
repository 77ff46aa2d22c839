/*
 * The game in English, through the real program: the choice of the language
 * (--lang, and gettext's LANGUAGE, LC_ALL, LC_MESSAGES and LANG), the
 * English screens where the Slovak ones are checked, the English keys
 * beside the original's, directory assistance by English names, and what
 * the additions show and keep in English. (Both roads to the end are played
 * in English beside the original's, in test_road.cpp.)
 *
 * The English story texts are read from po/en.po, so a screen is compared
 * with exactly what the catalogue says the text is.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "extras/story.h"
#include "tests/e2e/harness.h"
#include "tests/support/po.h"
#include "tests/support/road.h"
#include "tests/support/temp_folder.h"

namespace {

// The English of story text n, as en.po holds it.
std::string english_text(int n) { return e2e::story_text(test::Language::english, n); }

// The rows (and, asked to, the pauses of the log) of a headless run with
// extra arguments.
e2e::Run play_en(const std::string& keys, std::vector<std::string> args = {"--lang", "en"},
                 bool log = false) {
    e2e::Run run = e2e::play(keys, false, log, args);
    run.log = run.events("pause");
    return run;
}

using test::Road;

TEST(English, MenuPhoneBookAndQuitQuestion) {
    e2e::Run m = play_en(" ");
    EXPECT_EQ(m.at(24, 6, 33), "╔══════════  Your move ═════════╗");
    EXPECT_EQ(m.at(25, 9, 30), " T - Telephone                ");
    EXPECT_EQ(m.at(25, 10, 30), " P - Look in the phone book   ");
    EXPECT_EQ(m.at(25, 11, 30), " M - Play the messages        ");
    for (const char* k : {" p", " z"}) {
        e2e::Run z = play_en(k);
        EXPECT_EQ(z.at(39, 4, 28), "┌───────  Phone Book ──────┐") << k;
        EXPECT_EQ(z.at(40, 6, 24), "  Milan Orr      243-815") << k;
        EXPECT_EQ(z.at(40, 7, 24), "  Rupert Slade   812-224") << k;
        EXPECT_EQ(z.at(40, 8, 24), "  Information    111-111") << k;
        EXPECT_EQ(z.at(40, 9, 24), "  Bank           244-442") << k;
    }
    for (const char* k : {" m", " o"})
        EXPECT_EQ(play_en(k).at(6, 10, 29), "                NO MESSAGES !") << k;
    EXPECT_EQ(play_en(" <Esc>").at(30, 6, 30), "  Do you want to quit ? (y/n) ");
}

struct QuitKey {
    const char* label;
    const char* key;
    bool quits;
};

class EnglishQuit : public ::testing::TestWithParam<QuitKey> {};

// Names a case by its label in test failures.
void PrintTo(const QuitKey& k, std::ostream* os) { *os << k.label; }

// y quits in English, and so does the original's a; nothing else does.
TEST_P(EnglishQuit, AnswersTheQuestion) {
    e2e::Run r = play_en(std::string(" <Esc>") + GetParam().key + "z");
    EXPECT_EQ(r.shows("Phone Book"), !GetParam().quits) << "the menu goes on only when staying";
}

INSTANTIATE_TEST_SUITE_P(Keys, EnglishQuit,
                         ::testing::Values(QuitKey{"y", "y", true}, QuitKey{"a", "a", true},
                                           QuitKey{"n", "n", false}, QuitKey{"Y", "Y", false}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(English, TheOriginalKeepsItsKeys) {
    // In the original y neither quits nor opens anything, and p and m are no commands.
    EXPECT_TRUE(play_en(" <Esc>yz", {}).shows("Telefonny zoznam"));
    EXPECT_FALSE(play_en(" p", {}).shows("Telefonny zoznam"));
    EXPECT_FALSE(play_en(" m", {}).shows("ODKAZ"));
}

struct Query {
    const char* label;
    const char* query;
    const char* echo;
    const char* answer;
    int pause;
};

class EnglishInform : public ::testing::TestWithParam<Query> {};

void PrintTo(const Query& h, std::ostream* os) { *os << h.label; }

// Organisations answer to their English names and to the original's; people
// to their names; the pause tells the same directory row either way.
TEST_P(EnglishInform, FindsTheRow) {
    const Query& h = GetParam();
    e2e::Run r = play_en(std::string(" t111111") + h.query + "<Enter>", {"--lang", "en"}, true);
    EXPECT_EQ(r.row(4).find("Information on Telephone Numbers") != std::string::npos, true)
        << r.row(4);
    EXPECT_EQ(r.at(10, 9, 30),
              std::string(" ") + h.echo + std::string(29 - std::string(h.echo).size(), ' '));
    EXPECT_EQ(r.at(10, 10, static_cast<int>(std::string(h.answer).size())), h.answer);
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.back().value, h.pause);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, EnglishInform, ::testing::Values(
    Query{"post_office",  "post office",              "POST OFFICE",              "   - number 222-333", 2600},
    Query{"posta",        "posta",                    "POSTA",                    "   - number 222-333", 2600},
    Query{"ministry",     "Ministry of the Interior", "MINISTRY OF THE INTERIOR", "   - number 777-777", 2800},
    Query{"bank",         "bank",                     "BANK",                     "   - number 244-442", 2400},
    Query{"information",  "information",              "INFORMATION",              "   - number 111-111", 2300},
    Query{"person",       "rosa nell",                "ROSA NELL",                "   - number 215-825", 2500},
    Query{"thief",        "glen kesler",              "GLEN KESLER",              "   - Not listed.",    2000},
    Query{"translated_person", "rose nell",           "ROSE NELL",                "   - Not listed.",    2000}),
    [](const auto& i) { return std::string(i.param.label); });
// clang-format on

// The language's choice: --lang outright, else gettext's rules; C, POSIX
// and Slovak give the original, and so does --classic without --lang.
struct Choice {
    const char* label;
    std::vector<std::pair<const char*, const char*>> env;
    std::vector<std::string> args;
    bool english;
};

class ExtrasLanguageChoice : public ::testing::TestWithParam<Choice> {};

void PrintTo(const Choice& v, std::ostream* os) { *os << v.label; }

TEST_P(ExtrasLanguageChoice, ShowsTheMenuInIt) {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    for (const auto& [k, v] : GetParam().env) setenv(k, v, 1);
    e2e::Run r = play_en(" ", GetParam().args);
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.at(25, 9, 16), GetParam().english ? " T - Telephone  " : " T - Telefonovat");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ExtrasLanguageChoice, ::testing::Values(
    Choice{"lang_en",            {},                                                   {"--lang", "en"}, true},
    Choice{"lang_en_US",         {},                                                   {"--lang", "en_US"}, true},
    Choice{"lang_sk_over_locale", {{"LANG", "en_US.UTF-8"}},                           {"--lang", "sk"}, false},
    Choice{"nothing_set",        {},                                                   {}, false},
    Choice{"LANG_en",            {{"LANG", "en_US.UTF-8"}},                            {}, true},
    Choice{"LANG_en_GB",         {{"LANG", "en_GB"}},                                  {}, true},
    Choice{"LANG_sk",            {{"LANG", "sk_SK.UTF-8"}},                            {}, false},
    Choice{"LANG_C_UTF8",        {{"LANG", "C.UTF-8"}},                                {}, false},
    Choice{"LANG_POSIX",         {{"LANG", "POSIX"}},                                  {}, false},
    Choice{"LANG_fr",            {{"LANG", "fr_FR.UTF-8"}},                            {}, false},
    Choice{"LANGUAGE_under_C",   {{"LANG", "C"}, {"LANGUAGE", "en"}},                  {}, false},
    Choice{"LANGUAGE_no_locale", {{"LANGUAGE", "en"}},                                 {}, false},
    Choice{"LANGUAGE_under_POSIX", {{"LANG", "POSIX"}, {"LANGUAGE", "en"}},            {}, false},
    Choice{"LANGUAGE_under_LC_ALL_C", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}, {"LANGUAGE", "en"}}, {}, false},
    Choice{"LANGUAGE_under_LC_MESSAGES_C", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "C"}, {"LANGUAGE", "en"}}, {}, false},
    Choice{"LANGUAGE_en",        {{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}},            {}, true},
    Choice{"LANGUAGE_sk_first",  {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sk:en"}},     {}, false},
    Choice{"LANGUAGE_sk_SK_first", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sk_SK:en"}}, {}, false},
    Choice{"LANGUAGE_fr_then_en", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:en_US"}}, {}, true},
    Choice{"LC_ALL_C_wins",      {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}},           {}, false},
    Choice{"LC_MESSAGES_en",     {{"LANG", "sk_SK.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {}, true},
    Choice{"classic_ignores_locale", {{"LANG", "en_US.UTF-8"}},                        {"--classic"}, false},
    Choice{"classic_takes_lang", {},                                                   {"--classic", "--lang", "en"}, true}),
    [](const auto& i) { return std::string(i.param.label); });
// clang-format on

// Runs the program and returns what it printed on standard error.
std::string stderr_of(const std::vector<std::string>& args, int* status) {
    int fd[2];
    if (pipe(fd) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 2);
        close(fd[0]);
        close(fd[1]);
        e2e::exec_child(args);
    }
    close(fd[1]);
    const std::string err = e2e::read_all(fd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    *status = e2e::status_of(st);
    return err;
}

TEST(English, ALanguageWithoutCatalogueIsRefused) {
    for (const std::vector<std::string>& a :
         {std::vector<std::string>{"--lang", "xx"}, {"--lang=de"}, {"--classic", "--lang", "fr"}}) {
        std::vector<std::string> args = a;
        args.insert(args.end(), {"--headless", "--keys", " "});
        int status = 0;
        const std::string err = stderr_of(args, &status);
        EXPECT_EQ(status, 2) << a.back();
        EXPECT_EQ(err.rfind("kalmir: --lang ", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}

// The English of a text of the game's own (not a story text), as en.po holds it.
std::string po_en(const char* id) {
    const std::string s = po::translation(std::string(KALMIR_PO_DIR) + "/en.po", id);
    EXPECT_NE(s, "") << "no English for: " << id;
    return s;
}

// `t` padded with blanks to `w` columns.
std::string padded(const std::string& t, std::size_t w) {
    return t.size() < w ? t + std::string(w - t.size(), ' ') : t;
}

// F1's help in English: its title and every row where the original's stands,
// the menu's English keys among them.
TEST(ExtrasEnglish, HelpShowsEveryRowInEnglish) {
    const char* const rows[] = {
        " V menu:  T - telefonovat   Z - telefonny zoznam",
        "          O - odkazy na odkazovaci",
        " Cislo vytocis siestimi cislicami, Esc hovor zrusi.",
        "",
        " Na otazku napis odpoved a stlac Enter;",
        " Backspace zmaze posledny znak, Esc da prazdnu",
        " odpoved. Texty a odkazy cakaju na hocijaky klaves.",
        " Ked je policko plne, kazdy klaves (aj Esc) je Enter.",
        "",
        " F1   tato pomoc",
        " F2   zapisnik: vsetko, co si sa dozvedel",
        " F3   napoveda, ked nevies, ako dalej",
        " Esc  v menu koniec hry (hra sa este opyta)",
        "",
        " Hra sa uklada sama. Ked ju znova spustis,",
        " mozes pokracovat tam, kde si skoncil.",
        "",
        " Pomoc zatvoris hocijakym klavesom.",
    };
    const e2e::Run r = play_en(" <F1>");
    EXPECT_NE(r.row(3).find("  Help "), std::string::npos) << r.row(3);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string en = *rows[i] ? po_en(rows[i]) : "";
        EXPECT_EQ(r.at(13, 5 + static_cast<int>(i), 54), padded(en, 54)) << "row " << i;
    }
    EXPECT_EQ(r.at(13, 5, 41), " Menu:    T - telephone   P - phone book ");
    EXPECT_EQ(r.at(13, 6, 14), "          M - ");
}

// Under --no-save the help's rows that say the story keeps itself give way,
// in both languages, to the word that it must be played from the beginning.
TEST(ExtrasEnglish, TheHelpSaysWhetherTheStoryKeepsItself) {
    struct Case {
        std::vector<std::string> args;
        const char* first_row;
        const char* second_row;
    } cases[] = {
        {{"--lang", "sk"},
         " Hra sa uklada sama. Ked ju znova spustis,",
         " mozes pokracovat tam, kde si skoncil."},
        {{"--lang", "sk", "--no-save"},
         " Hra sa neuklada (--no-save): po kazdom spusteni",
         " ju treba hrat od zaciatku."},
        {{"--lang", "en"},
         " Hra sa uklada sama. Ked ju znova spustis,",
         " mozes pokracovat tam, kde si skoncil."},
        {{"--lang", "en", "--no-save"},
         " Hra sa neuklada (--no-save): po kazdom spusteni",
         " ju treba hrat od zaciatku."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const bool en = c.args[1] == "en";
        const e2e::Run r = play_en(" <F1>", c.args);
        EXPECT_EQ(r.at(13, 19, 54), padded(en ? po_en(c.first_row) : c.first_row, 54));
        EXPECT_EQ(r.at(13, 20, 54), padded(en ? po_en(c.second_row) : c.second_row, 54));
    }
}

// F2's empty notebook and F3's first hint at the start, in English; the
// menu as it was after the hint's window closes.
TEST(ExtrasEnglish, EmptyNotebookAndTheFirstHint) {
    const e2e::Run z = play_en(" <F2>");
    EXPECT_NE(z.row(2).find("  Notebook "), std::string::npos) << z.row(2);
    EXPECT_EQ(z.at(5, 11, 70), padded(po_en("   Zapisnik je zatial prazdny."), 70));
    EXPECT_EQ(z.at(5, 21, 70),
              padded(po_en(" Sipky PgUp PgDn Home End: listovat   Esc F2: zavriet"), 70));

    const e2e::Run n = play_en(" <F3>");
    EXPECT_NE(n.row(12).find("  Hints "), std::string::npos) << n.row(12);
    const std::string first = po_en(
        " Zacni telefonom. V zozname (Z v menu) su len\n\r"
        " styri cisla, ale jedno z nich ti povie cisla\n\r"
        " vsetkych ostatnych.");
    EXPECT_EQ(e2e::area(n, 13, 13, 67, 19), e2e::shown(first.c_str(), 55, 7));
    EXPECT_NE(first.find("(P in the"), std::string::npos) << "the English key of the phone book";
    EXPECT_EQ(n.at(13, 20, 55), padded(" Hints left: 2", 55));
    EXPECT_EQ(n.at(13, 21, 55), padded(" Enter or F3: next hint    Esc: back to the game", 55));
    EXPECT_EQ(play_en(" <F3><Esc>").rows, play_en(" ").rows);
}

// The question about a saved story in English: y goes on with it (and so
// does the original's a), n begins a new one; a bad save is told in English.
TEST(ExtrasEnglish, TheSavedStoryAsksInEnglishAndTakesY) {
    const test::TempFolder dir("kalmir-english-save");
    const std::string save = dir.path() + "/save";
    const std::vector<std::string> en = {"--lang", "en", "--save", save};
    // RUPERT's message recorded, then quit with the English yes.
    ASSERT_EQ(play_en(" t111111rupert slade<Enter> <Esc>y", en).status, 0);
    const e2e::Run q = play_en(" ", en);
    EXPECT_NE(q.row(6).find("║  Go on with the saved story ? (y/n)  ║"), std::string::npos)
        << q.row(6);
    for (const char* k : {" y", " a"}) {
        const e2e::Run r = play_en(k, en);
        EXPECT_EQ(r.at(25, 14, 24), "       Message waiting !") << k << ": the message still waits";
    }
    const e2e::Run n = play_en(" n", en);
    EXPECT_EQ(n.at(25, 14, 26), std::string(26, ' ')) << "a new story";
    EXPECT_EQ(n.at(25, 9, 16), " T - Telephone  ");
    // The story begun over the old one changed nothing: the old one is
    // offered again; then a save cut short is put aside, and said so.
    EXPECT_TRUE(play_en(" ", en).shows("Go on with the saved story ? (y/n)"));
    std::ofstream(save) << std::string("KALMIR\x1a\n\x01\x00", 10);
    const e2e::Run bad = play_en(" ", en);
    EXPECT_NE(bad.row(6).find(
                  "║  The file 'save' is truncated (moved aside as 'save.bad'); a new story  ║"),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.row(7).find("║  begins.  "), std::string::npos) << "on the pop-up's second row";
}

// After an ending the question offers the last menu before it, in English;
// y takes the player back there.
TEST(ExtrasEnglish, AfterTheEndingTheQuestionOffersTheLastMenu) {
    const Road r = test::losing_road(test::Language::english);
    const test::TempFolder dir("kalmir-english-end");
    const std::string save = dir.path() + "/save";
    const std::vector<std::string> en = {"--lang", "en", "--save", save};
    ASSERT_EQ(play_en(r.keys, en).status, 0);
    const e2e::Run q = play_en(" ", en);
    EXPECT_NE(q.row(6).find("║  Return to just before the ending ? (y/n)  ║"), std::string::npos)
        << q.row(6);
    const e2e::Run back = play_en(" y", en);
    EXPECT_EQ(back.at(25, 9, 16), " T - Telephone  ") << "the menu before the bank";
    EXPECT_TRUE(play_en(" yt244442", en).shows("Bank"));
}

// Outside --classic the story keeps itself, and the introduction says so in
// the place of the original's warning that every start begins afresh, in
// both languages and in the same rows; under --classic, and under --no-save,
// where nothing is kept, the warning stands.
TEST(ExtrasEnglish, TheIntroductionSaysWhetherTheStoryKeepsItself) {
    const std::string afresh = "   POZOR: hru treba po kazdom\n\r spusteni hrat od zaciatku.";
    const std::string kept =
        "   Hra sa uklada sama: po kazdom spusteni\n\r mozes pokracovat tam, kde si skoncil.";
    struct Case {
        std::vector<std::string> args;
        bool english, keeps;
    } cases[] = {
        {{"--lang", "sk"}, false, true},
        {{"--lang", "en"}, true, true},
        {{"--lang", "sk", "--classic"}, false, false},
        {{"--lang", "en", "--classic"}, true, false},
        {{"--lang", "sk", "--no-save"}, false, false},
        {{"--lang", "en", "--no-save"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back() + (c.keeps ? " kept" : " afresh"));
        std::string intro =
            c.english ? english_text(kalmir::kIntroduction) : kalmir::texty[kalmir::kIntroduction];
        const std::string was = c.english ? po_en(afresh.c_str()) : afresh;
        const std::size_t at = intro.find(was);
        ASSERT_NE(at, std::string::npos) << "the warning stands in the introduction";
        if (c.keeps) intro.replace(at, was.size(), c.english ? po_en(kept.c_str()) : kept);
        const e2e::Run r = play_en("", c.args);
        EXPECT_EQ(e2e::area(r, 10, 2, 65, 22), e2e::written(intro, 56, 21));
    }
}

// The notebook's places are the game's own names in English: directory
// assistance is Information, as in the phone book and the hints; names of
// people and firms stay.
TEST(ExtrasEnglish, TheNotebookNamesItsPlacesInEnglish) {
    const test::TempFolder dir("kalmir-english-transcript");
    const std::string name = dir.path() + "/transcript";
    Road r;
    test::inform(r, "rupert slade", 2);
    r.type("m ");
    r.call("222333");
    r.type("y970<Enter>gus tremaine<Enter>");
    r.moment();
    r.type(" ");
    test::ministry(r, "xx");
    r.type(" ");
    r.call("244442");
    r.type("tnv 13397<Enter> ");
    r.call("233482");
    r.type("1<Enter> ");
    play_en(r.keys, {"--lang", "en", "--no-save", "--transcript", name});
    std::ifstream in(name);
    std::vector<std::string> places;
    for (std::string l; std::getline(in, l);)
        if (l.size() > 22 && l[0] == '[' && l[20] == ']') places.push_back(l.substr(22));
    EXPECT_EQ(places, (std::vector<std::string>{"Information", "Message", "Post Office",
                                                "Ministry of the Interior", "Bank", "IBM"}));
}

}  // namespace

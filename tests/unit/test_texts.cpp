/*
 * The catalogue of story texts against the windows that show them.
 *
 * One row per text gives the inner size (columns x rows) of the window that
 * shows it, the number of lines the text must have, the clue values that must
 * stand in it exactly as the other lines compare them, and words that must
 * not appear (in any case). A text's lines are the pieces between "\n\r"
 * separators; one empty piece after a final separator is not a line.
 *
 * Each line must stay one column short of the window's width, because a line
 * that fills a row wraps the cursor and the next line feed then skips a row.
 * Texts shown after a leading line feed start on the window's second row and
 * so have at most rows - 1 lines; the introduction (23) starts on the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/kalmir.h"

namespace {

constexpr int kUvod = 23;  // the introduction, printed without a leading line feed

struct Text {
    const char* label;
    int index;
    int cols, rows;  // inner size of the window that shows the text
    int lines;
    std::vector<std::string> clues;      // must appear exactly
    std::vector<std::string> forbidden;  // must not appear, in any case
};

// clang-format off
const Text kTexts[] = {
    // label                        index cols rows lines, clues, forbidden words
    {"t00_rupert_password",             0, 46,  9,  4, {"GALLOP", "RUPERT SLADE"}, {}},
    {"t01_rupert_briefing",             1, 41, 15, 12,
     {"TNV 13397", "LANTERNS", "GLEN KESLER", "MILAN"}, {}},
    {"t02_rupert_nothing_new",          2, 41, 15,  3, {"MILAN"}, {}},
    {"t03_rupert_milans_password",      3, 46,  9,  4, {"PLOVER", "MILAN", "RUPERT"}, {}},
    {"t04_milan_rosa",                  4, 41, 12,  7, {"ROSA NELL", "RUPERT"}, {}},
    {"t05_milan_no_news",               5, 41, 12,  5, {"RUPERT"}, {}},
    {"t06_rosa_extension",              6, 41, 15,  7, {"970"}, {}},
    {"t07_rosa_told_all",               7, 41, 15,  4, {}, {}},
    {"t08_rosa_call_milan",             8, 41, 15,  3, {"MILAN"}, {}},
    {"t09_rosa_ask_milan",              9, 41, 15,  4, {"MILAN"}, {}},
    {"t10_fred_pembroke",              10, 41, 11,  7, {"PEMBROKE", "KIP"}, {}},
    {"t11_fred_silence",               11, 41, 11,  3, {}, {}},
    {"t12_milan_kesler_record",        12, 46,  9,  6,
     {"KH 89627840", "GLEN", "Ministerstva vnutra", "MILAN"}, {}},
    {"t13_rupert_alias",               13, 46,  9,  6, {"GUS TREMAINE", "GLEN", "RUPERT"}, {}},
    {"t14_milan_dont_give_up",         14, 46,  9,  5, {"MILAN"}, {}},
    {"t15_record_tremaine",            15, 41, 13, 11,
     {"GUS TREMAINE", "CU 9557", "FRED BURR", "Jones Electronics", "Dallas"}, {}},
    {"t16_record_burr",                16, 41, 11,  8,
     {"DROSTOV", "FRED BURR", "E 243", "1400 $"}, {}},
    {"t17_kip_new_password",           17, 41, 12,  8, {"FLINT", "RUPERT SLADE", "GLEN"}, {}},
    {"t18_kip_told_all",               18, 41, 12,  3, {}, {}},
    {"t19_fred_information_number",    19, 41, 11,  6, {"2014", "GLEN"}, {}},
    {"t20_fred_warning",               20, 41, 11,  4, {"GLEN"}, {}},
    {"t21_ending_won",                 21, 46, 13, 12,
     {"ROY HARLOWE", "GLEN KESLER", "MILAN + RUPERT", "Tervona"}, {}},
    {"t22_ending_greedy",              22, 46, 13,  7, {"1000 $", "MILAN + RUPERT"}, {}},
    {"t23_introduction",            kUvod, 56, 21, 20,
     {"KALMIR", "ROY HARLOWE", "MILAN ORR", "RUPERT SLADE", "GLEN KESLER", "IBM-PC", "Tervona"},
     {}},
    {"t24_milan_rosa_record",          24, 46,  9,  5,
     {"YD 5411620", "ROSA NELL", "Ministerstva vnutra", "MILAN"}, {}},
    {"t25_record_nell",                25, 41, 13,  7,
     {"ROSA NELL", "MILAN ORR", "Du-Rerere", "IBM"}, {}},
    {"t26_milan_lucas_record",         26, 46,  9,  5,
     {"UE 06506839", "LUCAS", "RKMED RMAXML", "Ministerstva vnutra", "MILAN"}, {}},
    {"t27_record_rmaxml",              27, 41, 13,  7, {"GLEN DEXTER", "RKMED RMAXML", "IBM"}, {}},
    {"t28_lucas_report",               28, 43, 12,  9, {"GLEN KESLER", "LUCAS"}, {}},
    {"t29_rupert_lucas_password",      29, 46,  9,  4,
     {"rieka", "LUCAS", "RKMED RMAXML", "RUPERT"}, {"RIVER"}},
    {"t30_anonymous_friend",           30, 46,  9,  2, {"RUPERT"}, {"RIVER"}},
};
// clang-format on

// Names a row by its label in test failures.
void PrintTo(const Text& t, std::ostream* os) { *os << t.label; }

// Splits a text at its "\n\r" separators, dropping one empty piece after a final one.
std::vector<std::string> lines_of(const char* t) {
    std::vector<std::string> out;
    std::string s(t);
    std::size_t from = 0;
    for (std::size_t at; (at = s.find("\n\r", from)) != std::string::npos; from = at + 2)
        out.push_back(s.substr(from, at - from));
    if (from < s.size() || out.empty()) out.push_back(s.substr(from));
    return out;
}

// Upper-cases a copy of s (only a to z change).
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TEST(TextsCatalogue, HoldsTexts0To30AndNullsAfter) {
    ASSERT_EQ(std::size(kalmir::texty), 50u);
    for (int i = 0; i < 50; ++i) {
        if (i <= 30)
            EXPECT_NE(kalmir::texty[i], nullptr) << "text " << i;
        else
            EXPECT_EQ(kalmir::texty[i], nullptr) << "entry " << i;
    }
}

TEST(TextsCatalogue, TableCoversEveryTextOnce) {
    std::vector<int> seen;
    for (const Text& t : kTexts) seen.push_back(t.index);
    std::sort(seen.begin(), seen.end());
    std::vector<int> want(31);
    for (int i = 0; i < 31; ++i) want[i] = i;
    EXPECT_EQ(seen, want);
}

TEST(TextsCatalogue, IntroductionOpensWithTitle) {
    const std::vector<std::string> l = lines_of(kalmir::texty[kUvod]);
    EXPECT_NE(l.front().find("KALMIR"), std::string::npos) << l.front();
    EXPECT_NE(kalmir::texty[kUvod][0], '\n') << "the introduction is printed from the first row";
}

// The doorman's window and the directory call him RKMED RMAXML, his letters
// and his friends LUCAS: the first of his texts that a player can meet with
// the name LUCAS must give both, and so must each recorded hint, since the
// line's number can be dialled before or after asking for it.
TEST(TextsCatalogue, FirstLucasAlsoNamesRkmedRmaxml) {
    // The order a player meets them: the record number (asking directory
    // assistance for him), the password hint, the note from America, his letter.
    const int order[] = {26, 29, 30, 28};
    const int* first = std::find_if(std::begin(order), std::end(order), [](int i) {
        return std::strstr(kalmir::texty[i], "LUCAS") != nullptr;
    });
    ASSERT_NE(first, std::end(order)) << "no text says LUCAS";
    EXPECT_NE(std::strstr(kalmir::texty[*first], "RKMED RMAXML"), nullptr) << "text " << *first;
    for (int i : {26, 29}) {
        if (std::strstr(kalmir::texty[i], "LUCAS") != nullptr) {
            EXPECT_NE(std::strstr(kalmir::texty[i], "RKMED RMAXML"), nullptr) << "text " << i;
        }
    }
}

class TextsText : public ::testing::TestWithParam<Text> {};

TEST_P(TextsText, UsesOnlyPrintableAsciiAndPairedSeparators) {
    const char* t = kalmir::texty[GetParam().index];
    ASSERT_NE(t, nullptr);
    for (std::size_t i = 0; t[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '\n') {
            EXPECT_EQ(t[i + 1], '\r') << "line feed without carriage return at " << i;
            ++i;
            continue;
        }
        EXPECT_TRUE(c >= 32 && c <= 126) << "character " << int(c) << " at " << i;
        EXPECT_NE(c, '%') << "percent sign at " << i;
    }
}

TEST_P(TextsText, FitsItsWindow) {
    const Text& p = GetParam();
    const char* t = kalmir::texty[p.index];
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> l = lines_of(t);
    EXPECT_EQ(static_cast<int>(l.size()), p.lines);
    const int room = p.index == kUvod ? p.rows : p.rows - 1;
    EXPECT_LE(static_cast<int>(l.size()), room) << "rows available";
    for (std::size_t i = 0; i < l.size(); ++i) {
        EXPECT_LE(static_cast<int>(l[i].size()), p.cols - 1) << "line " << i << ": " << l[i];
        EXPECT_TRUE(!l[i].empty() && l[i][0] == ' ') << "line " << i << ": '" << l[i] << "'";
    }
    EXPECT_LT(std::strlen(t), sizeof kalmir::textodk[0] - 1) << "fits an answering-machine slot";
}

TEST_P(TextsText, CarriesItsClues) {
    const Text& p = GetParam();
    const char* t = kalmir::texty[p.index];
    ASSERT_NE(t, nullptr);
    const std::string s(t);
    for (const std::string& c : p.clues) EXPECT_NE(s.find(c), std::string::npos) << c;
    for (const std::string& w : p.forbidden)
        EXPECT_EQ(upper(s).find(upper(w)), std::string::npos) << w;
}

INSTANTIATE_TEST_SUITE_P(Story, TextsText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<Text>& i) { return i.param.label; });

}  // namespace

/*
 * The whole story, from a fresh start to either ending, each road one
 * scenario played through the real program, in the original and in English.
 *
 * The roads are the shared ones (tests/support/road.h): built call by call
 * as a player would make them, with every pause the game must make beside
 * the keys, the random ones drawn from the game's own generator in the order
 * the calls draw them, and the ministry's entry codes typed as the player
 * reads them, so a road only gets through when the game draws exactly as
 * expected. At each of the road's stops it is played up to that point and
 * the screen compared with what must stand there (a story text, the
 * messages waiting, a row); at the end the log's pauses, all of them, are
 * compared with the road's. Both roads are then heard once more in the
 * line mode (plain.h): every clue they showed told in order, every question
 * told before its wait, the same log. The English roads are the same checks
 * on the English keys and texts, the story texts as po/en.po holds them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/plain.h"
#include "tests/support/files.h"
#include "tests/support/road.h"
#include "tests/support/temp_folder.h"

namespace {

using test::Area;
using test::Language;
using test::Road;
using test::Stop;

// A headless run of `keys` in `language`, with the attributes and the log
// when asked.
e2e::Run play_in(Language language, const std::string& keys, bool with_log = false) {
    return e2e::play(keys, with_log, with_log, e2e::language_args(language));
}

// Story text n in `language` as it stands on a cleared area `a`.
std::vector<std::string> text_on(Language language, int n, const Area& a) {
    return e2e::shown(e2e::story_text(language, n).c_str(), e2e::width(a), e2e::height(a));
}

// What must stand on the screen at a stop of a road in `language`.
void expect_stop(Language language, const Stop& s) {
    switch (s.kind) {
        case Stop::story:
            EXPECT_EQ(
                e2e::area(play_in(language, s.keys), s.area.x0, s.area.y0, s.area.x1, s.area.y1),
                text_on(language, s.texts[0], s.area))
                << "text " << s.texts[0] << " after " << s.keys;
            break;
        case Stop::messages: {
            std::vector<std::vector<std::string>> want;
            for (int n : s.texts) want.push_back(text_on(language, n, test::kMessageW));
            EXPECT_EQ(e2e::playback(s.keys, language), want) << "after " << s.keys;
            break;
        }
        case Stop::row:
            EXPECT_EQ(play_in(language, s.keys).at(s.x, s.y, static_cast<int>(s.text.size())),
                      s.text)
                << "after " << s.keys;
            break;
        case Stop::code:
            EXPECT_EQ(e2e::ministry_code(play_in(language, s.keys)), s.text);
            break;
        case Stop::all_heard:
            EXPECT_FALSE(e2e::announces(play_in(language, s.keys), language))
                << "every message heard";
            break;
    }
}

// The road, every stop on it checked.
Road played(const Road& r) {
    for (const Stop& s : r.stops) expect_stop(r.language, s);
    return r;
}

// The road's end: after a no to playing again (where it is asked), the
// program ended on an empty screen, and every pause
// made, the random ones in the order drawn.
void expect_end(const Road& r) {
    e2e::Run run = e2e::play(r.keys + "ntz", true, true, e2e::language_args(r.language));
    EXPECT_EQ(run.status, 0);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.row(y), "") << "row " << y;
    EXPECT_EQ(run.cursor, "1 1 shown");
    EXPECT_EQ(e2e::pauses(run), r.pauses) << "every pause, the random ones in the order drawn";
    ::testing::Test::RecordProperty("keys", r.keys);
}

// What the road shows and asks, in its language's texts.
e2e::Told told(const Road& r) {
    return e2e::told_of(r, [&r](int n, const Area& a) { return text_on(r.language, n, a); });
}

// Each road in the original and in English.
class Roads : public ::testing::TestWithParam<Language> {};

TEST_P(Roads, WinningRoadEndsWithTheFriendsThanks) {
    const Road r = played(test::winning_road(GetParam()));
    expect_end(r);
    e2e::expect_told(r.keys, told(r), e2e::language_args(r.language));
}

TEST_P(Roads, LosingRoadEndsWithTheFriendsReproach) {
    const Road r = played(test::losing_road(GetParam()));
    expect_end(r);
    e2e::expect_told(r.keys, told(r), e2e::language_args(r.language));
}

INSTANTIATE_TEST_SUITE_P(Languages, Roads, ::testing::Values(Language::slovak, Language::english),
                         [](const auto& i) { return std::string(test::name_of(i.param)); });

}  // namespace

// ---------------------------------------------------------------------------
// The saved story: the winning road quit in its middle and resumed.

namespace {

// A headless run of `script` with the extra arguments `extra`, its screen
// and its log read back.
e2e::Run play_saved(const std::vector<std::string>& extra, const std::string& script) {
    return e2e::play(script, false, true, extra);
}

TEST(ExtrasRoad, WinningRoadQuitInItsMiddleAndResumedGoesOnAsPlayedStraight) {
    const Road r = played(test::winning_road(test::Language::slovak));
    const std::string middle = "ue 06506839<Enter> ";  // the ministry's record, back at the menu
    const size_t cut = r.keys.find(middle) + middle.size();
    ASSERT_NE(r.keys.find(middle), std::string::npos);
    const test::TempFolder dir("kalmir-road");
    const std::string save = dir.path() + "/save";

    const e2e::Run first = play_saved({"--save", save}, r.keys.substr(0, cut) + "<Esc>a");
    ASSERT_EQ(first.status, 0);
    const std::string saved = test::read_file(save);
    ASSERT_FALSE(saved.empty()) << "saved at the menu";
    const e2e::Run straight = play_saved({}, r.keys);

    // The screens on the way, resumed with --continue, each from the save
    // of the middle; at the end, resumed by answering the question.
    const std::string rest = r.keys.substr(cut);
    for (size_t n : {rest.size() / 4, rest.size() / 2, rest.size() * 3 / 4, rest.size()}) {
        ASSERT_TRUE(test::write_file(save, saved));
        const bool last = n == rest.size();
        const e2e::Run resumed =
            last ? play_saved({"--save", save}, " a" + rest)
                 : play_saved({"--save", save, "--continue"}, " " + rest.substr(0, n));
        const e2e::Run here = last ? straight : play_saved({}, r.keys.substr(0, cut + n));
        EXPECT_EQ(resumed.rows, here.rows) << "after " << rest.substr(0, n);
        if (!last) continue;
        // From the resume point on the log is the straight road's, shifted
        // by the time the first half took.
        ASSERT_GE(straight.log.size(), first.log.size());
        std::vector<std::string> want, got;
        for (size_t i = first.log.size(); i < straight.log.size(); ++i) {
            const e2e::Event& e = straight.log[i];
            want.push_back(std::to_string(e.at - first.end) + " " + e.what + " " +
                           std::to_string(e.value));
        }
        for (const e2e::Event& e : resumed.log)
            got.push_back(std::to_string(e.at) + " " + e.what + " " + std::to_string(e.value));
        EXPECT_EQ(got, want);
        EXPECT_GT(got.size(), 100u) << "the whole second half";
        EXPECT_EQ(resumed.end - 0, straight.end - first.end);
    }
    // The ending marked the save of the last menu: the next start offers it.
    const e2e::Run again = play_saved({"--save", save}, " ");
    EXPECT_TRUE(again.shows("Vratit sa pred koniec hry ? (a/n)"));
}

}  // namespace

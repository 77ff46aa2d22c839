/*
 * The whole story, from a fresh start to either ending, each road one
 * scenario played through the real program.
 *
 * A road is built call by call as a player would make it: the keys typed,
 * and beside them every pause the game must make, with the random ones
 * drawn from the game's own generator in the order the calls draw them (the
 * ringing first, then the line's own draws). The ministry's entry codes are
 * drawn the same way and typed as the player reads them, so a road only
 * gets through when the game draws exactly as expected. At milestones the
 * road is played up to that point and the screen compared with the story
 * text that must stand there; at the end the log's pauses, all of them,
 * are compared with the road's. Both roads are then heard once more in the
 * line mode (plain.h): every clue they showed told in order, every question
 * told before its wait, the same log.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/plain.h"

namespace {

// Story text n of the game's catalogue.
const char* texty(int n) { return kalmir::texty[n]; }

struct Area {
    int x0, y0, x1, y1;
};

// The text areas of the windows that show story texts.
constexpr Area kMilanW = {10, 8, 50, 19}, kRupertW = {25, 6, 65, 20}, kRosaW = {39, 5, 79, 19},
               kFredW = {39, 5, 79, 15}, kKipW = {10, 8, 50, 19}, kLucasW = {10, 8, 52, 19},
               kMinistryW = {20, 3, 60, 15}, kJonesW = {10, 10, 50, 20}, kEndingW = {20, 4, 65, 16};

// A game played call by call: the keys typed and the pauses the game must
// make, the random ones drawn from the same generator as the game's.
struct Road {
    std::string keys = " ";  // the introduction's key
    std::vector<int> pauses;
    e2e::Draws draws;
    e2e::Told told;  // the clues shown and the waits for typing, for the line mode

    // "t" and the six digits, with their dial pulses; then the ringing.
    void call(const std::string& number, bool rings = true) {
        keys += "t";
        told.asks.push_back(keys.size());
        keys += number;
        for (char c : number) {
            pauses.push_back(1);
            for (int i = 0; i < (c == '0' ? 10 : c - '0'); ++i)
                pauses.insert(pauses.end(), {70, 60});
        }
        if (!rings) return;
        std::vector<int> ring = draws.ring();
        pauses.insert(pauses.end(), ring.begin(), ring.end());
    }
    void type(const std::string& k) {
        if (k.find("<Enter>") != std::string::npos) told.asks.push_back(keys.size());
        keys += k;
    }
    void wait(int ms) { pauses.push_back(ms); }
    // The " Moment !" pop-up's pause, drawn.
    void moment() { pauses.push_back(draws.value(1000, 2000)); }
};

// Directory assistance; `row` is the directory row the query finds (0: none).
void inform(Road& r, const std::string& query, int row) {
    r.call("111111");
    r.type(query + "<Enter>");
    r.wait(2000 + 100 * row);
    r.type(" ");
}

// A private line asked one question; `pause` says whether the reply is
// followed by its 2000 ms (every accepted answer, and MILAN's and RUPERT's
// refusals). The key that ends the call is left to the caller.
void line(Road& r, const std::string& number, const std::string& answer, bool pause) {
    r.call(number);
    r.type(answer + "<Enter>");
    r.moment();
    if (pause) r.wait(2000);
}

// The doorman, with the right password and then `name`.
void doorman(Road& r, const std::string& name, bool accepted) {
    line(r, "824335", "river", true);
    r.type(name + "<Enter>");
    r.wait(2000);
    if (accepted) r.wait(2000);
}

// The ministry: reads the entry code as the player does, then asks for a
// record; with `wrong` the code is mistyped and the call ends there.
std::string ministry(Road& r, const std::string& record, bool wrong = false) {
    r.call("777777");
    std::string code;
    for (int i = 0; i < 5; ++i) code += static_cast<char>('a' + r.draws.value(26, 0));
    r.type((wrong ? code.substr(1) : code) + "<Enter>");
    r.moment();
    if (wrong) return code;
    r.wait(1000);
    r.type(record + "<Enter>");
    r.moment();
    r.wait(2000);
    return code;
}

// Plays the answering machine's `n` messages.
void listen(Road& r, int n) { r.type("o" + std::string(static_cast<size_t>(n), ' ')); }

// The story text that must stand in `a` where the road has got to.
void expect_story(Road& r, const Area& a, int n) {
    r.told.clue(e2e::shown(texty(n), a.x1 - a.x0 + 1, a.y1 - a.y0 + 1));
    e2e::Run run = e2e::play(r.keys);
    EXPECT_EQ(e2e::area(run, a.x0, a.y0, a.x1, a.y1),
              e2e::shown(texty(n), a.x1 - a.x0 + 1, a.y1 - a.y0 + 1))
        << "text " << n << " after " << r.keys;
}

// The messages waiting where the road has got to, newest first.
void expect_messages(Road& r, std::initializer_list<int> ns) {
    std::vector<std::vector<std::string>> want;
    for (int n : ns) want.push_back(e2e::shown(texty(n), 46, 9));
    for (const std::vector<std::string>& m : want) r.told.clue(m);
    EXPECT_EQ(e2e::playback(r.keys), want) << "after " << r.keys;
}

// One row of a window where the road has got to.
void expect_row(Road& r, int x, int y, const std::string& text) {
    r.told.clue({text});
    EXPECT_EQ(e2e::play(r.keys).at(x, y, static_cast<int>(text.size())), text)
        << "after " << r.keys;
}

// The road to the friends' money up to the bank, every clue found in the
// story itself. `detours` adds the wrong turns a player may take on it.
Road to_the_bank(bool detours) {
    Road r;
    // 1. Directory assistance: RUPERT's message with his password.
    inform(r, "rupert slade", 2);
    expect_messages(r, {0});
    listen(r, 1);
    // 2. RUPERT: the friends' account and the transfer password.
    if (detours) {
        line(r, "812224", "gallo", true);
        r.type(" ");
    }
    line(r, "812224", "gallop", true);
    expect_story(r, kRupertW, 1);
    r.type(" ");
    // 3. A wrong password at MILAN's brings his password; then his news.
    line(r, "243815", "heslo", true);
    r.type(" ");
    expect_messages(r, {3});
    listen(r, 1);
    line(r, "243815", "plover", true);
    expect_story(r, kMilanW, 4);
    r.type(" ");
    // 4. IBM names its doorman; his record number; his record names his boss.
    r.call("233482");
    r.wait(3000);
    expect_row(r, 15, 6, " Vratnik Rkmed Rmaxml");
    r.type("1<Enter> ");
    inform(r, "rkmed rmaxml", 14);
    expect_messages(r, {26});
    listen(r, 1);
    if (detours) {
        const std::string code = ministry(r, "", true);
        EXPECT_EQ(e2e::ministry_code(e2e::play(r.keys)), code);
        r.type(" ");
    }
    ministry(r, "ue 06506839");
    expect_story(r, kMinistryW, 27);
    r.type(" ");
    if (detours) {
        expect_messages(r, {14});
        listen(r, 1);
    }
    // 5. A wrong password at the doorman's brings RUPERT's hint; in English
    //    it lets the caller in, and the boss's name gets the letter.
    line(r, "824335", "heslo", false);
    r.type(" ");
    expect_messages(r, {29});
    listen(r, 1);
    line(r, "824335", "rieka", false);
    r.type(" ");
    if (detours) {
        doorman(r, "glen kesler", false);
        r.type(" ");
    }
    doorman(r, "glen dexter", true);
    expect_story(r, kLucasW, 28);
    r.type(" ");
    // 6. Asking for ROSA NELL brings her record number; asking for the thief
    //    at the fourth call brings his alias.
    inform(r, "rosa nell", 5);
    inform(r, "glen kesler", 0);
    expect_messages(r, {13, 24});
    listen(r, 2);
    if (detours) {
        ministry(r, "yd 5411620");
        expect_story(r, kMinistryW, 25);
        r.type(" ");
    }
    // 7. ROSA gives her extension; the post office knows whom the alias
    //    calls; that line, called as the thief, names KIP.
    if (detours) {
        line(r, "215825", "rupert slade", true);
        expect_story(r, kRosaW, 8);
        r.type(" ");
    }
    line(r, "215825", "milan orr", true);
    expect_story(r, kRosaW, 6);
    r.type(" ");
    r.call("222333");
    r.type("a970<Enter>");
    r.wait(2000);
    r.type("gus tremaine<Enter>");
    r.moment();
    expect_row(r, 20, 11, " GUS TREMAINE telefonovava na cislo 245-835.");
    r.type(" ");
    if (detours) {
        line(r, "245835", "kip drostov", true);
        expect_story(r, kFredW, 20);
        r.type(" ");
    }
    line(r, "245835", "glen kesler", true);
    expect_story(r, kFredW, 10);
    r.type(" ");
    //    After the fifth call to directory assistance, MILAN sends the
    //    thief's record number.
    inform(r, "waldo pembroke", 15);
    if (detours) {
        // A third wrong password at the doorman's now brings the note from America.
        line(r, "824335", "rieka", false);
        r.type(" ");
        expect_messages(r, {30, 12});
        listen(r, 2);
    } else {
        expect_messages(r, {12});
        listen(r, 1);
    }
    // 8. The thief's record gives FRED BURR's employee number; his employee
    //    record the colleague's surname.
    ministry(r, "kh 89627840");
    expect_story(r, kMinistryW, 15);
    r.type(" ");
    r.call("244445");
    r.type("cu 9557<Enter>");
    r.moment();
    r.wait(2000);
    expect_story(r, kJonesW, 16);
    r.type(" ");
    // 9. KIP, called as FRED BURR: the account password; FRED, called as
    //    KIP: the information number.
    line(r, "881932", "fred burr", true);
    expect_story(r, kKipW, 17);
    r.type(" ");
    line(r, "245835", "kip drostov", true);
    expect_story(r, kFredW, 19);
    r.type(" ");
    // 10. The alias's line turns it into the thief's account.
    r.call("987789");
    r.type("2014<Enter>");
    r.moment();
    expect_row(r, 39, 9, " 2014 : EEX 498269");
    r.type(" ");
    EXPECT_FALSE(e2e::announces(e2e::play(r.keys))) << "every message heard";
    return r;
}

// 11. The bank: the thief's account, its password, and the transfer.
void transfer(Road& r, const std::string& target, const std::string& password) {
    r.call("244442");
    r.type("eex 498269<Enter>flint<Enter>");
    r.wait(2000);
    r.type(target + "<Enter>" + password + "<Enter>");
    r.wait(3000);
    r.type(" ");
}

// The road's end: the ending shown, then, after its key (and outside
// --classic a no to playing again), the program ended.
void expect_end(Road& r, int ending) {
    expect_story(r, kEndingW, ending);
    r.type(" ");
    e2e::Run run = e2e::play(r.keys + "ntz", true, true);
    EXPECT_EQ(run.status, 0);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.row(y), "") << "row " << y;
    EXPECT_EQ(run.cursor, "1 1 shown");
    EXPECT_EQ(e2e::pauses(run), r.pauses) << "every pause, the random ones in the order drawn";
    ::testing::Test::RecordProperty("keys", r.keys);
}

TEST(Road, WinningRoadEndsWithTheFriendsThanks) {
    Road r = to_the_bank(false);
    transfer(r, "tnv 13397", "lanterns");
    expect_end(r, 21);
    e2e::expect_told(r.keys, r.told);
}

TEST(Road, LosingRoadEndsWithTheFriendsReproach) {
    Road r = to_the_bank(true);
    transfer(r, "roy 1", "lanterns");
    expect_end(r, 22);
    e2e::expect_told(r.keys, r.told);
}

}  // namespace

// ---------------------------------------------------------------------------
// The saved story: the winning road quit in its middle and resumed.

namespace {

// A headless run of `script` with the extra arguments `extra`, its screen
// and its log read back as play() reads them.
e2e::Run play_saved(const std::vector<std::string>& extra, const std::string& script) {
    std::vector<std::string> args = {"--headless", "--log", "--keys", script};
    args.insert(args.end(), extra.begin(), extra.end());
    e2e::Run run = e2e::exec_kalmir(args);
    std::istringstream in(run.out);
    std::string line;
    bool log = false;
    while (std::getline(in, line)) {
        if (line == "-- log") {
            log = true;
        } else if (line.rfind("-- end ", 0) == 0) {
            run.end = std::atof(line.c_str() + 7);
        } else if (!log && run.rows.size() < 25) {
            run.rows.push_back(line);
        } else if (log) {
            std::istringstream l(line);
            e2e::Event e{0, "", 0};
            l >> e.at >> e.what >> e.value;
            run.log.push_back(e);
        }
    }
    return run;
}

std::string file_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Road, WinningRoadQuitInItsMiddleAndResumedGoesOnAsPlayedStraight) {
    Road r = to_the_bank(false);
    transfer(r, "tnv 13397", "lanterns");
    r.type(" ");                                       // the ending's key
    const std::string middle = "ue 06506839<Enter> ";  // the ministry's record, back at the menu
    const size_t cut = r.keys.find(middle) + middle.size();
    ASSERT_NE(r.keys.find(middle), std::string::npos);
    char dir[] = "/tmp/kalmir-road-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string save = std::string(dir) + "/save";

    const e2e::Run first = play_saved({"--save", save}, r.keys.substr(0, cut) + "<Esc>a");
    ASSERT_EQ(first.status, 0);
    const std::string saved = file_of(save);
    ASSERT_FALSE(saved.empty()) << "saved at the menu";
    const e2e::Run straight = play_saved({}, r.keys);

    // The screens on the way, resumed with --continue, each from the save
    // of the middle; at the end, resumed by answering the question.
    const std::string rest = r.keys.substr(cut);
    for (size_t n : {rest.size() / 4, rest.size() / 2, rest.size() * 3 / 4, rest.size()}) {
        std::ofstream(save, std::ios::binary) << saved;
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
    EXPECT_TRUE(again.shows("Vratit sa pred koniec pribehu ? (a/n)"));
    std::string cmd = std::string("rm -rf '") + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

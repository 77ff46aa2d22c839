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
 * are compared with the road's.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "game/kalmir.h"
#include "tests/e2e/harness.h"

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

    // "t" and the six digits, with their dial pulses; then the ringing.
    void call(const std::string& number, bool rings = true) {
        keys += "t" + number;
        for (char c : number) {
            pauses.push_back(1);
            for (int i = 0; i < (c == '0' ? 10 : c - '0'); ++i)
                pauses.insert(pauses.end(), {70, 60});
        }
        if (!rings) return;
        std::vector<int> ring = draws.ring();
        pauses.insert(pauses.end(), ring.begin(), ring.end());
    }
    void type(const std::string& k) { keys += k; }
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
void expect_story(const Road& r, const Area& a, int n) {
    e2e::Run run = e2e::play(r.keys);
    EXPECT_EQ(e2e::area(run, a.x0, a.y0, a.x1, a.y1),
              e2e::shown(texty(n), a.x1 - a.x0 + 1, a.y1 - a.y0 + 1))
        << "text " << n << " after " << r.keys;
}

// The messages waiting where the road has got to, newest first.
void expect_messages(const Road& r, std::initializer_list<int> ns) {
    std::vector<std::vector<std::string>> want;
    for (int n : ns) want.push_back(e2e::shown(texty(n), 46, 9));
    EXPECT_EQ(e2e::playback(r.keys), want) << "after " << r.keys;
}

// One row of a window where the road has got to.
void expect_row(const Road& r, int x, int y, const std::string& text) {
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

// The road's end: the ending shown, then, after its key, the program ended.
void expect_end(Road& r, int ending) {
    expect_story(r, kEndingW, ending);
    r.type(" ");
    e2e::Run run = e2e::play(r.keys + "tz", true, true);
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
}

TEST(Road, LosingRoadEndsWithTheFriendsReproach) {
    Road r = to_the_bank(true);
    transfer(r, "roy 1", "lanterns");
    expect_end(r, 22);
}

}  // namespace

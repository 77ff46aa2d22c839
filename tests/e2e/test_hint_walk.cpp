/*
 * The hints at every state of the story a player can reach: a walk, breadth
 * first, from the fresh start over the moves a player can make at each menu
 * wait and at each question of a call, in this process on the virtual
 * backend.
 *
 * A state of the walk is a menu wait, kept as the save keeps it (the
 * counters, the machine, the random source, what was shown) together with
 * the clues that its screens have shown so far; states that the story's
 * model cannot tell apart are one. From each, the moves: playing the waiting
 * messages (stopping at each), and a call to each line with, at each of its
 * questions, the road's answer (once its screens have shown it; the
 * doorman's password is the one a player may have from the plain hint, and
 * the ministry's code is read as it is drawn) or one wrong answer, through
 * to both endings. F3 is pressed at every menu wait, at every question and
 * in the playback, and there, by the story's own rules and not the hints':
 *
 *   - no hint names a clue that no screen has shown yet (the doorman's
 *     password RIVER excepted, which the plain hint gives);
 *   - the plain step, done with the keys its hint carries, moves the story
 *     on: it adds a fact of the road (a counter that the road needs moved,
 *     a message recorded or heard, a card or reply shown, the ending), facts
 *     that a later one implies counting as had (so that a step already done,
 *     or one that the player no longer needs, moves nothing).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/virtual.h"
#include "extras/hints.h"
#include "extras/options.h"
#include "extras/save.h"
#include "extras/start.h"
#include "extras/story.h"
#include "game/kalmir.h"
#include "tests/support/in_process.h"
#include "tests/support/road.h"

namespace {

using namespace kalmir;

// The clues a hint may name only once a screen showed them.
const char* const kClues[] = {
    "GALLOP",       "TNV 13397",   "LANTERNS",    "PLOVER",  "ROSA NELL",    "YD 5411620",
    "RKMED RMAXML", "UE 06506839", "GLEN DEXTER", "rieka",   "GUS TREMAINE", "970",
    "245-835",      "PEMBROKE",    "KH 89627840", "CU 9557", "FRED BURR",    "DROSTOV",
    "FLINT",        "2014",        "EEX 498269",
};
constexpr int kClueCount = static_cast<int>(std::size(kClues));
using Known = uint32_t;
static_assert(kClueCount <= 32, "a bit for every clue");

// The bit of clue c.
Known bit(const char* c) {
    for (int i = 0; i < kClueCount; ++i)
        if (std::strcmp(kClues[i], c) == 0) return 1u << i;
    ADD_FAILURE() << "no clue " << c;
    return 0;
}

// Text `t` in upper case.
std::string upper(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

// The hints' window as the hints draw it.
constexpr int kX0 = 13, kY0 = 13, kX1 = 67, kY1 = 21;

// A backend that keeps, of every screen shown, the hints its window showed
// (each once, in order) and the clues every other screen held.
class Watch : public con::VirtualBackend {
   public:
    void present(const con::Screen& s) override {
        std::string title;
        for (int x = kX0; x <= kX1; ++x) title += static_cast<char>(s.cell[kY0 - 2][x - 1].ch);
        if (title.find("Napoveda") != std::string::npos) {
            std::string h;
            for (int y = kY0; y < kY1 - 1; ++y) {
                for (int x = kX0; x <= kX1; ++x) h += static_cast<char>(s.cell[y - 1][x - 1].ch);
                h += ' ';
            }
            std::string j;  // its rows joined by single blanks
            for (char c : h)
                if (c != ' ' || (!j.empty() && j.back() != ' ')) j += c;
            if (hints.empty() || hints.back() != j) hints.push_back(j);
        } else {
            // The screen in upper case (IBM names its doorman "Rkmed Rmaxml"),
            // unless it shows the number box, whose digits are what the player
            // dials, not what he was told.
            std::string all;
            for (int y = 1; y <= con::kRows; ++y) {
                for (int x = 1; x <= con::kCols; ++x)
                    all += static_cast<char>(std::toupper(s.cell[y - 1][x - 1].ch));
                all += '\n';
            }
            if (all.find("ZADAJ CISLO") != std::string::npos) all.clear();
            for (int i = 0; i < kClueCount; ++i)
                if (all.find(upper(kClues[i])) != std::string::npos) shown |= 1u << i;
        }
        VirtualBackend::present(s);
    }
    std::vector<std::string> hints;
    Known shown = 0;
};

// A state of the walk: the story at a menu wait and the clues shown.
struct Node {
    SavedStory story;
    Known known = 0;
    std::string path;  // the keys from the fresh start's menu, for the messages
    size_t road = 0;   // the road's next move
    int off = 0;       // the moves made off the road
};

// What a run from a node left: the story where the keys ran out, where the
// player stood, the hints read there, the plain hint's keys, the clues shown.
struct After {
    SavedStory story;
    Where where;
    short ending = 0;
    std::vector<std::string> hints;
    std::string plain;
    Known known = 0;
};

// Plays `keys` from the menu wait of node n (with F3 and every hint read
// after them when `f3`).
After run(const Node& n, const std::string& keys, bool f3) {
    Watch vb;
    After a;
    {
        test::InProcess game(vb);
        SavedStory s = n.story;
        std::memset(s.hints_seen, 0, sizeof s.hints_seen);
        put_story(s);
        std::string err;
        std::string script = keys;
        if (f3) {
            script += "<F3>";
            for (int i = 0; i < 12; ++i) script += "<Enter>";
            script += "<Esc>";
        }
        EXPECT_TRUE(game.keys(script, &err)) << err;
        game.play(kalmir::menu);
        take_story(&a.story);
        a.where = where;
        a.ending = koniec;
        a.plain = plain_keys();
    }
    a.hints = vb.hints;
    a.known = n.known | vb.shown;
    return a;
}

// The facts of the road that a story holds, by the story's own rules. A
// fact that a later one implies is had with it: a message's clue is had once
// what it leads to is, a card once what it names was used.
uint64_t facts(const SavedStory& u, short ending) {
    const short* s = u.sprava;
    auto seen = [&](int n) { return (u.seen.texts >> n & 1u) != 0; };
    auto clue = [&](Clue c) { return (u.seen.clues & c) != 0; };
    auto waits = [&](int n) {
        for (int i = 1; i <= u.odkaz; ++i)
            if (u.slots[i] == n) return true;
        return false;
    };
    const bool briefing = s[kRupertReport] > 1, news = s[kMilanReport] > 1;
    const bool letter = s[kDoormansLetter] > 0,
               named = clue(kDoormanNamed) || s[kDoormanAsked] > 0 || letter;
    const bool took = clue(kDoormanTookPassword) || letter;
    const bool fred = s[kFredAsThief] > 0, kip = s[kKipsLetter] > 0;
    const bool f[] = {
        waits(kRupertsPassword) || seen(kRupertsPassword) || briefing,
        seen(kRupertsPassword) || briefing,
        briefing,
        waits(kMilansPassword) || seen(kMilansPassword) || news,
        seen(kMilansPassword) || news,
        news,
        s[kRosaAsked] > 0 || named,
        waits(kRosasNumber) || seen(kRosasNumber) || named,
        seen(kRosasNumber) || named,
        seen(kRosasCard) || named,
        named,
        s[kDoormanAsked] > 0 || letter,
        waits(kDoormansNumber) || seen(kDoormansNumber) || seen(kDoormansCard) || letter,
        seen(kDoormansNumber) || seen(kDoormansCard) || letter,
        seen(kDoormansCard) || letter,
        waits(kDoormansPassword) || seen(kDoormansPassword) || took,
        seen(kDoormansPassword) || took,
        waits(kFromAmerica) || seen(kFromAmerica) || took,
        seen(kFromAmerica) || took,
        took,
        letter,
        s[kThiefAsked] > 0 || s[kDoormansLetter] > 1,
        waits(kThiefsAlias) || seen(kThiefsAlias) || fred,
        seen(kThiefsAlias) || fred,
        s[kRosaAsMilan] > 0 || clue(kAliasCallsFred) || fred,
        clue(kAliasCallsFred) || fred,
        fred,
        waits(kThiefsNumber) || seen(kThiefsNumber) || seen(kThiefsCard) || kip,
        seen(kThiefsNumber) || seen(kThiefsCard) || kip,
        seen(kThiefsCard) || seen(kFredsCard) || kip,
        seen(kFredsCard) || kip,
        kip,
        s[kFredToldKip] > 0,
        clue(kAccountTold),
        ending != 0,
    };
    uint64_t r = 0;
    for (size_t i = 0; i < std::size(f); ++i)
        if (f[i]) r |= uint64_t{1} << i;
    return r;
}

// True when the story moved on from `was` to `now`: a new fact of the road,
// or a call to directory assistance that a message waits for (the first,
// the alias's fourth, the thief's number's fifth).
bool moved_on(const SavedStory& was, short was_end, const SavedStory& now, short now_end) {
    if ((facts(now, now_end) & ~facts(was, was_end)) != 0) return true;
    const short* s = was.sprava;
    if (now.sprava[kInformCalls] <= s[kInformCalls]) return false;
    if (s[kInformCalls] == 0 && s[kRupertReport] == 1) return true;
    if (s[kDoormansLetter] == 1 && s[kThiefAsked] == 1 && s[kInformCalls] <= 3) return true;
    return s[kFredAsThief] > 0 && s[kThiefNumberSent] == 0 && s[kInformCalls] <= 4;
}

// The key that merges states: what the story's model tells apart.
std::string key_of(const SavedStory& u, Known known, size_t road, int off) {
    std::string k;
    for (int i = 0; i < 20; ++i) {
        short v = u.sprava[i];
        if (i == kInformCalls && v > 5) v = 5;
        if ((i == kFredAsThief || i == kRosaAsMilan) && v > 2) v = 2;
        if (i == kDoormanRefused && v > 3) v = 3;
        k += std::to_string(v) + ",";
    }
    uint32_t waiting = 0;
    for (int i = 1; i <= u.odkaz; ++i)
        if (u.slots[i] != kMinistrysNote) waiting |= 1u << u.slots[i];
    return k + std::to_string(waiting) + "/" + std::to_string(u.seen.texts) + "/" +
           std::to_string(u.seen.clues) + "/" + std::to_string(known) + "/" + std::to_string(road) +
           "/" + std::to_string(off);
}

// One question of a call: the road's answer (nullptr: none) and the clue
// that a player needs to give it (nullptr: none), a wrong answer, and
// whether the call asks on after the wrong one.
struct Question {
    const char* road;
    const char* needs;
    const char* wrong;
    bool asks_on;
};

struct Call {
    const char* number;
    std::vector<Question> questions;
    std::vector<const char*> more;  // other answers to the first question (directory assistance)
};

constexpr char kCode[] = "<code>";

const std::vector<Call>& calls() {
    static const std::vector<Call> c = {
        {"111111",
         {{"rupert slade", nullptr, "nobody", false}},
         {"rkmed rmaxml", "rosa nell", "glen kesler"}},
        {"812224", {{"gallop", "GALLOP", "gallo", false}}, {}},
        {"243815", {{"plover", "PLOVER", "heslo", false}}, {}},
        {"233482", {{"1", nullptr, nullptr, false}}, {}},
        {"777777",
         {{kCode, nullptr, "A", false}, {"ue 06506839", "UE 06506839", "xx", false}},
         {"kh 89627840", "yd 5411620"}},
        {"824335",
         {{"river", nullptr, "heslo", false}, {"glen dexter", "GLEN DEXTER", "nobody", false}},
         {}},
        {"215825", {{"milan orr", nullptr, "nobody", false}}, {}},
        {"222333",
         {{"a", nullptr, "n", false},
          {"970", "970", "971", false},
          {"gus tremaine", "GUS TREMAINE", "nobody", false}},
         {}},
        {"245835", {{"glen kesler", "245-835", "nobody", false}}, {"kip drostov"}},
        {"244445", {{"cu 9557", "CU 9557", "xx", false}}, {}},
        {"881932", {{"fred burr", "DROSTOV", "nobody", false}}, {}},
        {"987789", {{"2014", "2014", "1111", false}}, {}},
        {"244442",
         {{"eex 498269", "EEX 498269", "xx", true},
          {"flint", "FLINT", "xx", false},
          {"tnv 13397", "TNV 13397", "roy 1", true},
          {"lanterns", "LANTERNS", "xx", false}},
         {}},
    };
    return c;
}

// The answer typed: its keys (the ministry's code as node n will draw it).
std::string typed(const Node& n, const char* a) {
    // The post office's question takes one key; everything else is typed.
    if (a != kCode)
        return std::string(a) + (a == std::string("a") || a == std::string("n") ? "" : "<Enter>");
    test::Draws d;
    d.state = n.story.random_state;
    d.ring();
    std::string code;
    for (int i = 0; i < 5; ++i) code += static_cast<char>('a' + d.value(26, 0));
    return code + "<Enter>";
}

// The key sequences of a call from node n: every road of answers through
// its questions, each prefix a question the player stands at.
struct Move {
    std::string keys;             // the whole call, back to the menu
    std::vector<std::string> at;  // the keys up to each question it passed
};

void answers(const Node& n, const Call& c, size_t q, const std::string& so_far,
             std::vector<std::string> at, std::vector<Move>* out) {
    if (q == c.questions.size()) {
        out->push_back({so_far + " ", at});
        return;
    }
    at.push_back(so_far);
    const Question& x = c.questions[q];
    std::vector<const char*> road;
    if (x.road != nullptr && (x.needs == nullptr || (n.known & bit(x.needs)) != 0))
        road.push_back(x.road);
    if (q == 0)
        for (const char* m : c.more)
            if (c.number != std::string("777777")) road.push_back(m);
    if (q == 1 && c.number == std::string("777777"))
        for (const char* m : c.more) {
            const char* needs = m[0] == 'k' ? "KH 89627840" : "YD 5411620";
            if ((n.known & bit(needs)) != 0) road.push_back(m);
        }
    for (const char* r : road) answers(n, c, q + 1, so_far + typed(n, r), at, out);
    if (x.wrong == nullptr) return;
    const std::string w = so_far + typed(n, x.wrong);
    if (x.asks_on) {
        // A wrong account is asked its password, which the bank refuses.
        std::vector<std::string> at2 = at;
        at2.push_back(w);
        out->push_back({w + "xx<Enter> ", at2});
        return;
    }
    out->push_back({w + " ", at});
}

// What the walk found.
struct Walked {
    int states = 0, prompts = 0, checks = 0;
    size_t left = 0;      // states met but not walked (the limit reached)
    size_t furthest = 0;  // the furthest move of the road made
    std::vector<std::string> faults;
};

// Checks the hints where a run stopped: no clue named before it was shown,
// and the plain step moving the story on.
void check(const Node& n, const std::string& prefix, const After& a, Walked* w) {
    w->checks += 1;
    auto fault = [&](const std::string& what) {
        if (w->faults.size() < 12) w->faults.push_back(what + "\n   after: " + n.path + prefix);
    };
    if (a.hints.empty()) return fault("no hints");
    for (const std::string& h : a.hints)
        for (int i = 0; i < kClueCount; ++i)
            if ((a.known & (1u << i)) == 0 && upper(h).find(upper(kClues[i])) != std::string::npos)
                fault(std::string("names ") + kClues[i] + " not shown yet: " + h);
    if (a.ending != 0) return;  // the ending: nothing more to do
    // The plain step: its keys, and where they stop inside a call (at the
    // ministry's code, which the call shows), the keys the hint carries there.
    std::string keys = prefix;
    After b = a;
    for (int i = 0; i < 4; ++i) {
        if (b.plain.empty()) return fault("a plain hint without its keys: " + a.hints.back());
        keys += b.plain;
        b = run(n, keys, false);
        if (b.ending != 0 || (b.where.line == kNoLine && b.where.playing == 0)) break;
    }
    if (!moved_on(a.story, a.ending, b.story, b.ending))
        fault("the plain step moves nothing: " + a.hints.back() + "\n   keys: " + keys);
}

// The road to the friends' money as moves of the walk: a call (its number
// and its answers, the ministry's code as it is drawn) or the playback of
// every waiting message ("o").
struct RoadMove {
    const char* number;  // nullptr: the playback
    std::vector<const char*> answers;
};

const std::vector<RoadMove>& road() {
    static const std::vector<RoadMove> r = {
        {"111111", {"rupert slade"}},
        {nullptr, {}},
        {"812224", {"gallop"}},
        {"243815", {"heslo"}},
        {nullptr, {}},
        {"243815", {"plover"}},
        {"233482", {"1"}},
        {"111111", {"rkmed rmaxml"}},
        {nullptr, {}},
        {"777777", {kCode, "ue 06506839"}},
        {"824335", {"heslo"}},
        {nullptr, {}},
        {"824335", {"rieka"}},
        {"824335", {"river", "glen dexter"}},
        {"111111", {"rosa nell"}},
        {"111111", {"glen kesler"}},
        {nullptr, {}},
        {"215825", {"milan orr"}},
        {"222333", {"a", "970", "gus tremaine"}},
        {"245835", {"glen kesler"}},
        {"111111", {"waldo pembroke"}},
        {nullptr, {}},
        {"777777", {kCode, "kh 89627840"}},
        {"244445", {"cu 9557"}},
        {"881932", {"fred burr"}},
        {"245835", {"kip drostov"}},
        {"987789", {"2014"}},
        {"244442", {"eex 498269", "flint", "tnv 13397", "lanterns"}},
    };
    return r;
}

// The keys of road move i from node n ("" when there is none).
std::string road_keys(const Node& n, size_t i) {
    if (i >= road().size()) return "";
    const RoadMove& m = road()[i];
    if (m.number == nullptr) return "o" + std::string(static_cast<size_t>(n.story.odkaz), ' ');
    std::string k = std::string("t") + m.number;
    for (const char* a : m.answers) k += typed(n, a);
    return k + " ";
}

// Road move i from node n as a move of the walk, with its questions.
Move road_move(const Node& n, size_t i) {
    const RoadMove& r = road()[i];
    Move m{road_keys(n, i), {}};
    if (r.number == nullptr) {
        for (int k = 0; k < n.story.odkaz; ++k) m.at.push_back("o" + std::string(k, ' '));
        return m;
    }
    std::string k = std::string("t") + r.number;
    for (const char* a : r.answers) {
        m.at.push_back(k);
        k += typed(n, a);
    }
    return m;
}

// The walk, from the fresh start: the road's moves, and at every state of
// it, and of what lies `budget` moves off it, every move a player can make;
// `limit` bounds the states walked.
Walked walk(int budget, int limit) {
    Walked w;
    GameOptions o;
    o.no_save = true;
    set_game_options(o);
    Node start;
    {
        Watch vb;
        test::InProcess game(vb);
        take_story(&start.story);
    }
    std::deque<Node> queue = {start};
    std::map<std::string, bool> met = {{key_of(start.story, start.known, 0, 0), true}};
    while (!queue.empty() && w.states < limit) {
        const Node n = queue.front();
        queue.pop_front();
        w.states += 1;
        w.furthest = std::max(w.furthest, n.road);
        check(n, "", run(n, "", true), &w);
        const std::string on_road = road_keys(n, n.road);
        std::vector<Move> moves;
        if (n.story.odkaz > 0) {
            Move m{"o" + std::string(static_cast<size_t>(n.story.odkaz), ' '), {}};
            for (int i = 0; i < n.story.odkaz; ++i) m.at.push_back("o" + std::string(i, ' '));
            moves.push_back(m);
        }
        for (const Call& c : calls()) answers(n, c, 0, std::string("t") + c.number, {}, &moves);
        bool listed = on_road.empty();
        for (const Move& m : moves) listed = listed || m.keys == on_road;
        if (!listed) moves.push_back(road_move(n, n.road));
        for (const Move& m : moves) {
            const bool road_move = m.keys == on_road;
            if (!road_move && n.off >= budget) continue;
            for (const std::string& p : m.at) {
                w.prompts += 1;
                check(n, p, run(n, p, true), &w);
            }
            const After a = run(n, m.keys, false);
            if (a.ending != 0) {
                if (road_move) w.furthest = road().size();
                w.prompts += 1;
                check(n, m.keys, run(n, m.keys, true), &w);
                continue;
            }
            if (a.where.line != kNoLine) continue;  // the keys did not bring the menu back
            Node next{a.story, a.known, n.path + m.keys, n.road + (road_move ? 1 : 0),
                      n.off + (road_move ? 0 : 1)};
            // A playback of the road finds nothing when the messages were
            // played off it: the road goes on after it.
            while (next.road < road().size() && road()[next.road].number == nullptr &&
                   next.story.odkaz == 0)
                next.road += 1;
            const std::string k = key_of(next.story, next.known, next.road, next.off);
            if (met.emplace(k, true).second) queue.push_back(next);
        }
    }
    w.left = queue.size();
    set_game_options(GameOptions{});
    return w;
}

TEST(ExtrasHintWalk, EveryStateHintsAtAStepThatMovesTheStoryOn) {
    const char* budget = std::getenv("KALMIR_WALK_OFF_ROAD");
    const char* limit = std::getenv("KALMIR_WALK_LIMIT");
    const Walked w = walk(budget != nullptr ? std::atoi(budget) : 2,
                          limit != nullptr ? std::atoi(limit) : 100000);
    std::string all;
    for (const std::string& f : w.faults) all += f + "\n";
    EXPECT_EQ(all, "");
    std::printf(
        "[ walk ] %d menu states, %d questions and endings, %d checks, %zu left, road %zu/%zu\n",
        w.states, w.prompts, w.checks, w.left, w.furthest, road().size());
    EXPECT_EQ(w.furthest, road().size()) << "the walk went the whole road";
}

}  // namespace

/*
 * The story by name (see story.h), and where the story stands for the
 * hints: what the player has been shown, and where he is.
 *
 * What was shown is taken down as the game shows it, through the notebook's
 * seam (every text a line or the answering machine shows passes there): a
 * story text by its words, in the original or in the language in force; the
 * clues that no story text holds by the place and the words of the reply
 * (the number that the post office names, the account of GUS TREMAINE's
 * line), or by the question that shows them (IBM's extension is asked with
 * the doorman's name on the screen; the doorman's line asks for a name only
 * after it took the password). Where the player stands comes from the
 * menu's waits (save_point), the questions of the lines (question) and the
 * playback (the message it shows).
 */
#include "extras/story.h"

#include <cstring>
#include <iterator>

#include "game/kalmir.h"
#include "game/seam.h"

namespace kalmir {

Seen seen;
Where where;

namespace {

constexpr int kTexts = 31;  // the story texts, 0 to 30
static_assert(kTexts <= 32, "a bit for every story text");

// The story text that `text` is, as the game shows it, or -1.
int text_of(const std::string& text) {
    for (int n = 0; n < kTexts; ++n)
        if (texty[n] != nullptr && (text == texty[n] || text == _(texty[n]))) return n;
    return -1;
}

// True when place `a` is the place `b` names.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

Line dialled_line() {
    int c = kNoLine;
    for (int i = 0; i < static_cast<int>(std::size(info)); ++i)
        if (std::strncmp(cislo, info[i].telef, 7) == 0) c = i;
    return c >= kMilanLine && c <= kTervonaLine ? static_cast<Line>(c) : kNoLine;
}

bool seen_text(int n) { return n >= 0 && n < kTexts && (seen.texts >> n & 1u) != 0; }

bool seen_clue(Clue c) { return (seen.clues & c) != 0; }

bool waits_on_machine(int n) {
    for (int i = 1; i <= odkaz && i < static_cast<int>(std::size(textodk)); ++i) {
        if (i == where.playing) continue;
        if (std::strncmp(textodk[i], texty[n], sizeof textodk[i] - 1) == 0) return true;
    }
    return false;
}

int story_shown(const char* place, const std::string& text) {
    const int n = text_of(text);
    if (n >= 0) seen.texts |= 1u << n;
    if (is(place, titul::zaznam)) where.playing = odkaz;
    if (is(place, titul::posta) && text.find(info[kFredLine].telef) != std::string::npos)
        seen.clues |= kAliasCallsFred;
    if (is(place, titul::gus) && text.find(kThiefsAccount) != std::string::npos)
        seen.clues |= kAccountTold;
    return 0;
}

int question(bool waits) {
    if (classic()) return 0;
    if (!waits) {
        where.waits = false;
        return 0;
    }
    if (where.line == kNoLine) {
        where.line = dialled_line();
        where.question = 0;
    }
    where.question += 1;
    where.waits = true;
    if (where.line == kIbmLine) seen.clues |= kDoormanNamed;
    if (where.line == kDoormanLine && where.question == 2) seen.clues |= kDoormanTookPassword;
    return 0;
}

int story_at_menu() {
    const Asked a = where.asked;
    where = Where{};
    where.asked = a;
    return 0;
}

int story_asks(Asked a) {
    where.asked = a;
    return 0;
}

int story_reset() {
    seen = Seen{};
    where = Where{};
    return 0;
}

Seen seen_from_counters(const short* s, const unsigned char* slots, int waiting) {
    Seen r;
    auto shown = [&r](int n) { r.texts |= 1u << n; };
    // A message that was recorded and no longer waits was played.
    auto heard = [&](int n) {
        for (int i = 1; i <= waiting; ++i)
            if (slots[i] == n) return;
        shown(n);
    };
    if (s[kRupertReport] > 1) shown(kRupertsBriefing), heard(kRupertsPassword);
    if (s[kMilanReminder] > 1) heard(kMilansPassword);
    if (s[kMilanReport] > 1) shown(kMilansNews);
    if (s[kRosaAsMilan] > 0) shown(kRosasExtension);
    if (s[kFredAsThief] > 0) shown(kFredToTheThief), r.clues |= kAliasCallsFred;
    if (s[kThiefNumberSent] > 0) heard(kThiefsNumber);
    if (s[kKipsLetter] > 0) shown(kKipsLetterText), shown(kFredsCard), shown(kThiefsCard);
    if (s[kFredToldKip] > 0) shown(kFredsAnswer);
    if (s[kRosaAsked] > 1) heard(kRosasNumber);
    if (s[kDoormanAsked] > 0) r.clues |= kDoormanNamed;
    if (s[kDoormanAsked] > 1) heard(kDoormansNumber);
    if (s[kDoormanClues] > 0) heard(kDoormansPassword);
    if (s[kDoormanClues] > 1) heard(kFromAmerica);
    if (s[kDoormansLetter] > 0) {
        shown(kDoormansLetterText), shown(kDoormansCard);
        r.clues |= kDoormanTookPassword;
    }
    if (s[kDoormansLetter] > 1) heard(kThiefsAlias);
    return r;
}

}  // namespace kalmir

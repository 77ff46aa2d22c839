/*
 * The story by name: what the additions read of the original's state.
 *
 * The original keeps its story in bare numbers: the counters of `sprava` by
 * index, the story texts of `texty` by number, the lines by their rows in
 * the directory `info`. The additions (the hints, the save and its format,
 * the language, the new round) never write those numbers themselves: they
 * use the names below, each defined once here, beside what it counts or
 * holds. The lines' window titles, which the notebook also takes as the
 * places its entries come from, are the original's own constants
 * (game/kalmir.h), so that a title renamed there is renamed everywhere.
 *
 * Beside the names stands the model of where the story stands, which the
 * hints read: what the player has been shown (`seen`, the additions' own
 * record, saved with the story) and where he stands (`where`: a menu wait,
 * the playback, a line and its question, or one of the additions' own
 * questions).
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/kalmir.h"

namespace kalmir {

// The counters of `sprava`, by what they count. The others (0, 11, 17 to
// 19) are never used.
enum Counter : int {
    kInformCalls = 1,      // completed calls to directory assistance
    kRupertReport = 2,     // RUPERT's first report: 1 still to come, 2 given
    kMilanReminder = 3,    // MILAN's password: 1 a wrong one typed, 2 its message recorded
    kMilanReport = 4,      // MILAN's first report: 1 still to come, 2 given
    kThiefAsked = 5,       // the thief asked for at directory assistance, until the alias comes
    kFredAsThief = 6,      // calls to FRED as GLEN KESLER (+1 when the thief's number is sent)
    kRosaAsMilan = 7,      // calls to ROSA as MILAN ORR
    kThiefNumberSent = 8,  // the thief's record number recorded
    kKipsLetter = 9,       // KIP gave FRED the password of the thief's account
    kFredToldKip = 10,     // FRED told KIP where the account's number is kept
    kRosaAsked = 12,       // ROSA NELL's record number: 1 asked for, 2 recorded
    kDoormanAsked = 13,    // the doorman's record number: 1 asked for, 2 recorded
    kDoormanRefused = 14,  // wrong passwords on the doorman's line (+1 with RUPERT's clue)
    kDoormansLetter = 15,  // the doorman's letter: 1 read, 2 the alias recorded
    kDoormanClues = 16,    // messages about the doorman's password: 1 RUPERT's, 2 the note too
};

// The initial values of the two counters that do not start at 0.
constexpr short kReportToCome = 1;

// The story texts of `texty` that the additions look for, by what they say.
enum StoryText : int {
    kRupertsPassword = 0,      // RUPERT's message: his password
    kRupertsBriefing = 1,      // RUPERT: the friends' account and transfer password
    kMilansPassword = 3,       // RUPERT's message: MILAN's password
    kMilansNews = 4,           // MILAN: ROSA NELL at the post office
    kRosasExtension = 6,       // ROSA to MILAN: her new extension
    kFredToTheThief = 10,      // FRED to GLEN: PEMBROKE and KIP
    kThiefsNumber = 12,        // MILAN's message: the thief's record number
    kThiefsAlias = 13,         // RUPERT's message: the thief's new name
    kMinistrysNote = 14,       // MILAN's message after a wrong entry code
    kThiefsCard = 15,          // the ministry's card of GUS TREMAINE
    kFredsCard = 16,           // Jones Electronics' card of FRED BURR
    kKipsLetterText = 17,      // KIP to FRED: the thief's account password
    kFredsAnswer = 19,         // FRED to KIP: the information number
    kWinningEnd = 21,          // the friends' thanks
    kLosingEnd = 22,           // the friends' reproach
    kIntroduction = 23,        // the introduction
    kRosasNumber = 24,         // MILAN's message: ROSA NELL's record number
    kRosasCard = 25,           // the ministry's card of ROSA NELL
    kDoormansNumber = 26,      // MILAN's message: the doorman's record number
    kDoormansCard = 27,        // the ministry's card of the doorman: his boss
    kDoormansLetterText = 28,  // the doorman's letter to his boss
    kDoormansPassword = 29,    // RUPERT's message: the doorman's password, in Slovak
    kFromAmerica = 30,         // the note that they are in America
};

// The story texts that are ever recorded on the answering machine.
constexpr unsigned char kRecordable[] = {kRupertsPassword, kMilansPassword,   kThiefsNumber,
                                         kThiefsAlias,     kMinistrysNote,    kRosasNumber,
                                         kDoormansNumber,  kDoormansPassword, kFromAmerica};

// The lines, by their rows of the directory `info` (a row is also the
// number that routes a call to its line).
enum Line : int {
    kNoLine = 0,
    kMilanLine = 1,
    kRupertLine = 2,
    kInformLine = 3,
    kBankLine = 4,
    kRosaLine = 5,
    kPostLine = 6,
    kFredLine = 7,
    kMinistryLine = 8,
    kGusLine = 9,
    kJonesLine = 10,
    kKipLine = 11,
    kSierraLine = 12,
    kIbmLine = 13,
    kDoormanLine = 14,
    kWaldoLine = 15,
    kTervonaLine = 16,
};

// The line that the number dialled last reaches, as the call routes it
// (the last row of the directory with that number), or kNoLine.
Line dialled_line();

// The thief's account, as GUS TREMAINE's line tells it.
constexpr char kThiefsAccount[] = "EEX 498269";

// What a line has shown that no story text holds.
enum Clue : uint8_t {
    kDoormanNamed = 1,         // IBM put the caller through to its doorman, by name
    kAliasCallsFred = 2,       // the post office told the number GUS TREMAINE calls
    kAccountTold = 4,          // GUS TREMAINE's line told the thief's account
    kDoormanTookPassword = 8,  // the doorman's line took its password and asked for a name
};

// What the player has been shown, kept by the additions as the game shows
// it (so that a notebook that drops its oldest entries forgets nothing of
// it) and saved with the story.
struct Seen {
    uint32_t texts = 0;  // bit n: story text n was on the screen
    uint8_t clues = 0;   // the Clue bits
    bool operator==(const Seen& o) const { return texts == o.texts && clues == o.clues; }
};
extern Seen seen;

// The questions of the additions themselves.
enum class Asked { none, saved_story, before_ending, play_again };

// Where the player stands: at a menu wait, in the playback of the answering
// machine, inside a call (which line, which of its questions), or at one of
// the additions' questions. Kept as the game goes, never saved: a story is
// saved at a menu wait.
struct Where {
    Line line = kNoLine;  // the line of the call under way, once it asked something
    int question = 0;     // the line's question the player is at, or answered last (1 the first)
    bool waits = false;   // the question waits for the player's answer
    int playing = 0;      // the answering machine's slot being played (0: none)
    Asked asked = Asked::none;
};
extern Where where;

// True when story text n has been shown.
bool seen_text(int n);
// True when clue c has been shown.
bool seen_clue(Clue c);
// True when story text n waits on the answering machine, the message being
// played not counted (it is heard).
bool waits_on_machine(int n);

// The game showed `text` from `place` (the notebook's place names): notes
// the story texts and clues among it, and the message being played.
int story_shown(const char* place, const std::string& text);
// A menu wait: no call, no playback, no question.
int story_at_menu();
// One of the additions' questions is asked (Asked::none: it was answered).
int story_asks(Asked a);
// A new story: nothing shown, the menu.
int story_reset();
// What a story whose record of what was shown is lost (a save of the first
// format) must have shown, rebuilt from its counters and the texts that wait.
Seen seen_from_counters(const short* counters, const unsigned char* slots, int waiting);

}  // namespace kalmir

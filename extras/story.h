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
 */
#pragma once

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

}  // namespace kalmir

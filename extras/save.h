/*
 * The saved story: what the story is at a menu wait, kept across runs in the
 * console's store, and offered again after the introduction.
 *
 * At the menu the whole story is the counters, the answering machine, the
 * random source's state, the notebook and the hints shown (the number
 * dialled last is kept too, though nothing reads it before the next number
 * overwrites it). A resumed story therefore goes on exactly as the same
 * story would have gone on without quitting: the same ringing lengths, the
 * same ministry codes, the same random replies.
 *
 * The blob, every number little-endian:
 *
 *   "KALMIR\x1a\n"  8 bytes    what the file is
 *   version         2 bytes    kVerzia; a newer one is refused as such
 *   length          4 bytes    of the body
 *   body            length bytes:
 *     ending mark   1          0 running; 1 or 2 the ending that followed
 *     sprava        20 x 2     each within its counter's range
 *     odkaz         2          0 to 9
 *     slots         odkaz x 1  slot 1 up: the story text it holds
 *     cislo         8          "ddd-ddd", digits and the hyphen or NUL
 *     random state  4
 *     hint steps    1          kKrokov, then kKrokov counts, each <= napovedi(k)
 *     notebook      2          entries, then per entry: 1 + odkial, 2 + text
 *   checksum        4          CRC-32 of everything before it
 *
 * Loading checks every field and refuses what does not fit, never clamps.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/napoveda.h"
#include "game/zapisnik.h"

namespace kalmir {

constexpr int kVerzia = 1;
// Bounds of the notebook in a save.
constexpr size_t kZapisovNajviac = 4096;
constexpr size_t kOdkialNajviac = 64;
constexpr size_t kTextNajviac = 4096;

// The story at a menu wait, as a save holds it.
struct Ulozene {
    int znacka = 0;                // 0 running; 1 or 2: that ending followed
    short sprava[20] = {};         // the counters
    short odkaz = 0;               // waiting messages
    unsigned char sloty[10] = {};  // slot i (1..odkaz): its story text
    char cislo[8] = {};
    uint32_t nahoda = 1;  // the random source's state
    unsigned char ukazane[kKrokov] = {};
    std::vector<Zapis> zapisnik;
};

// Takes the story as it stands; false when the answering machine holds
// something that is no story text (which the game never records).
bool zober(Ulozene* u);
// Puts the story `u` in place of the one that stands.
int nastav(const Ulozene& u);
// The bytes of a save of `u`.
std::string zabal(const Ulozene& u);
// Reads a save: nullptr with `u` filled, or why it is refused (a message
// id, shown through _()).
const char* rozbal(const std::string& b, Ulozene* u);

// Before the game starts: opens the store, reads the save, moves a bad one
// aside; what the player must be told waits for the introduction's end.
int priprav_ulozenie();
// After the introduction: tells what there is to tell, asks whether to go on
// with the saved story (unless --continue or --new answered already), and
// puts it in place.
int pokracovanie();
// At a menu wait: saves the story when it changed since the last save.
int uloz();
// After an ending: the save of the last menu, marked with the ending.
int uloz_koniec();
// Forgets what priprav_ulozenie found and closes the store (tests).
int zabudni();

}  // namespace kalmir

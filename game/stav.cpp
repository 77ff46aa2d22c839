/*
 * The game's state, the directory and the answering machine.
 *
 * The seven variables start with their initial values when the program
 * starts; within the original nothing resets them again. A new round of the
 * additions puts them back to those same values through zaciatok. The
 * answering machine keeps up to nine messages in slots 1 to 9 (slot 0 is
 * never used, because a recording first moves `odkaz` on and then copies);
 * `odkaz` counts them, the newest sits in slot `odkaz`. A recording writes
 * exactly the first 500 characters of its slot; character 500 is never
 * written and keeps every slot terminated.
 */
#include <cstring>
#include <iterator>

#include "game/kalmir.h"
#include "game/seam.h"

namespace kalmir {

short sprava[20] = {0, 0, 1, 0, 1};
short odkaz = 0;
char textodk[10][501];
short koniec = 0;
char cislo[8];

namespace {

// The counters as the program starts with them (their initial values
// above, before anything runs), kept for a new round.
struct Pociatok {
    short sprava[20];
};
const Pociatok kPociatok = [] {
    Pociatok p{};
    std::memcpy(p.sprava, sprava, sizeof sprava);
    return p;
}();

}  // namespace

int zaciatok() {
    std::memcpy(sprava, kPociatok.sprava, sizeof sprava);
    odkaz = 0;
    std::memset(textodk, 0, sizeof textodk);
    koniec = 0;
    std::memset(cislo, 0, sizeof cislo);
    return 0;
}

namespace titul {
const char milan[] = "Milan Orr";
const char rupert[] = "Rupert Slade";
const char rosa[] = "Rosa Nell";
const char fred[] = "Fred Burr";
const char kip[] = "Kip Drostov";
const char lucas[] = "Rkmed Rmaxml";
const char posta[] = N_("Posta");
const char ministerstvo[] = N_("Ministerstvo vnutra");
const char jones[] = "Jones Electronics";
const char gus[] = "Gus Tremaine";
const char banka[] = N_("Banka");
const char inform[] = N_("Informacie o telefonnych cislach");
const char ibm[] = "IBM";
const char sierra[] = "Du-Rerere";
const char waldo[] = "Waldo Pembroke";
const char tervona[] = N_("Firma Tervona");
const char informacie[] = N_("Informacie");
const char zaznam[] = N_("Odkaz");
const char menu[] = N_("Mozes urobit");
const char zoznam[] = N_("Telefonny zoznam");
const char cislo[] = N_("Zadaj cislo");
}  // namespace titul

// The names of organisations are marked for translation: directory
// assistance also finds them by their names in the language in force.
const SINFO info[25] = {
    {"", ""},
    {"MILAN ORR", "243-815"},
    {"RUPERT SLADE", "812-224"},
    {N_("INFORMACIE"), "111-111"},
    {N_("BANKA"), "244-442"},
    {"ROSA NELL", "215-825"},
    {N_("POSTA"), "222-333"},
    {"FRED BURR", "245-835"},
    {N_("MINISTERSTVO VNUTRA"), "777-777"},
    {"GUS TREMAINE", "987-789"},
    {"JONES ELECTRONICS", "244-445"},
    {"KIP DROSTOV", "881-932"},
    {"DU-RERERE", "138-265"},
    {"IBM", "233-482"},
    {"RKMED RMAXML", "824-335"},
    {"WALDO PEMBROKE", "328-445"},
    {"TERVONA", "813-588"},
};

namespace {

constexpr int kSlots = static_cast<int>(std::size(textodk)) - 1;  // slots 1..9
constexpr size_t kSlotText = sizeof textodk[0] - 1;               // 500

// The slot of the oldest waiting message that waits twice, or 1 when none does.
int ustupi() {
    for (int i = 1; i <= odkaz; ++i)
        for (int j = i + 1; j <= odkaz; ++j)
            if (std::strcmp(textodk[i], textodk[j]) == 0) return i;
    return 1;
}

}  // namespace

// Records story text n on the answering machine.
//
// A full machine (nine waiting, which only repeated wrong entry codes at the
// ministry can bring about) must never lose a clue: a text that is already
// waiting is not recorded again, and any other text takes the place of the
// oldest message that waits twice. A game records only nine different texts
// (eight once each, and the ministry's reminder again and again), so when a
// text that is not waiting comes to a full machine, the nine that wait always
// hold such a repeat; were there none, the oldest message would give way.
int nahraj(int n) {
    if (n < 0 || n >= static_cast<int>(std::size(texty)) || texty[n] == nullptr) return 0;
    if (odkaz >= kSlots) {
        for (int i = 1; i <= odkaz; ++i)
            if (std::strncmp(textodk[i], texty[n], kSlotText) == 0) return 0;
        int k = ustupi();
        for (int i = k; i < odkaz; ++i) std::memcpy(textodk[i], textodk[i + 1], kSlotText);
        odkaz -= 1;
    }
    odkaz += 1;
    std::strncpy(textodk[odkaz], texty[n], kSlotText);
    return 0;
}

}  // namespace kalmir

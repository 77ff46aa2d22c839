/*
 * The saved story (see ulozenie.h): its format, and when it is read, asked
 * about and written.
 *
 * Before the game starts, priprav_ulozenie opens the store (which takes its
 * lock) and reads the save; a save that cannot be read or refuses to load is
 * moved aside as save.bad (never deleted, never written over) and the story
 * begins afresh. After the introduction pokracovanie tells the player, one
 * line in a pop-up each, what went wrong, then asks whether to go on with
 * the saved story. When there is no save but save.previous, a new story was
 * begun over it and never saved: that one is offered again.
 *
 * uloz runs at every menu wait and writes only when the story changed since
 * the last save (a look at the phone book changes nothing); the first save
 * of a new story removes save.previous. A write that fails is told once, and
 * this story is then no more saved: nothing loops on a full disk. After an
 * ending, uloz_koniec writes the save of the last menu again, marked with
 * the ending, so that the next start can offer to go back to that menu.
 */
#include "game/ulozenie.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/run.h"
#include "console/store.h"
#include "game/kalmir.h"
#include "game/preklad.h"
#include "winlib/winlib.h"

namespace kalmir {

namespace {

const char kZnak[] = "KALMIR\x1a\n";
constexpr size_t kZnakDlzka = std::size(kZnak) - 1;
constexpr size_t kHlavicka = kZnakDlzka + 2 + 4;

// The values each counter can take; a counter that grows with the calls
// reaches at most the top of its type.
struct Rozsah {
    short od, po;
};
const Rozsah kRozsahy[] = {
    {0, 0},      // 0 not used
    {0, 32767},  // 1 calls to directory assistance
    {1, 2},      // 2 RUPERT's first report
    {0, 2},      // 3 MILAN's password reminder
    {1, 2},      // 4 MILAN's first report
    {0, 1},      // 5 the thief asked for
    {0, 32767},  // 6 FRED called as GLEN KESLER
    {0, 32767},  // 7 ROSA called as MILAN ORR
    {0, 1},      // 8 the thief's record number recorded
    {0, 1},      // 9 KIP's letter to FRED
    {0, 1},      // 10 FRED's answer to KIP
    {0, 0},      // 11 not used
    {0, 2},      // 12 ROSA NELL's record number
    {0, 2},      // 13 RKMED RMAXML's record number
    {0, 32767},  // 14 wrong passwords at LUCAS's
    {0, 2},      // 15 LUCAS's letter
    {0, 2},      // 16 hints on LUCAS's password
    {0, 0},      // 17 not used
    {0, 0},      // 18 not used
    {0, 0},      // 19 not used
};
static_assert(std::size(kRozsahy) == std::size(sprava), "one range per counter");

// The story texts that are ever recorded; only the ministry's note (14) can
// wait more than once.
const unsigned char kNahravane[] = {0, 3, 12, 13, 14, 24, 26, 29, 30};
constexpr unsigned char kOpakovany = 14;

// What the run found and decided.
bool zapisuje = false;            // this story is being saved
bool najdene = false;             // a saved story to offer
bool z_predosleho = false;        // ... found as save.previous
bool zmaz_predosly = false;       // save.previous goes at the next save
Ulozene nacitane;                 // the saved story found
Ulozene posledne;                 // the story as last saved (or as it began)
std::string posledny;             // its bytes
std::vector<std::string> spravy;  // what the player is to be told

// The CRC-32 remainders of the polynomial of zip and PNG, one for each byte.
constexpr std::array<uint32_t, 256> kCrcTabulka = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < t.size(); ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        t[i] = c;
    }
    return t;
}();

// The CRC-32 (the polynomial of zip and PNG) of `n` bytes, a byte at a time.
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = kCrcTabulka[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends an n-byte little-endian number.
void pridaj(std::string* b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A reader over the bytes of a save: every take checks that the bytes are there.
struct Citac {
    const unsigned char* p;
    size_t n, i;
};

// Takes an n-byte little-endian number; false past the end.
bool ber(Citac* c, uint32_t* v, int n) {
    if (c->n - c->i < static_cast<size_t>(n)) return false;
    *v = 0;
    for (int k = 0; k < n; ++k) *v |= static_cast<uint32_t>(c->p[c->i + k]) << (8 * k);
    c->i += static_cast<size_t>(n);
    return true;
}

// Takes `len` bytes as a string that holds no NUL; false past the end or on a NUL.
bool ber_text(Citac* c, size_t len, std::string* s) {
    if (c->n - c->i < len) return false;
    s->assign(reinterpret_cast<const char*>(c->p + c->i), len);
    c->i += len;
    return s->find('\0') == std::string::npos;
}

// True when slot `k` of `n` recordable texts is well chosen: a text that is
// recorded, waiting once unless it is the ministry's note.
bool dobry_slot(const unsigned char* sloty, int k) {
    bool nahravany = false;
    for (unsigned char t : kNahravane) nahravany = nahravany || t == sloty[k];
    if (!nahravany) return false;
    for (int j = 1; j < k; ++j)
        if (sloty[j] == sloty[k] && sloty[k] != kOpakovany) return false;
    return true;
}

// True when the number dialled last is well formed: digits, the hyphen, NULs.
bool dobre_cislo(const char* n) {
    for (int i = 0; i < 7; ++i) {
        bool ok =
            i == 3 ? (n[i] == '-' || n[i] == '\0') : (n[i] == '\0' || (n[i] >= '0' && n[i] <= '9'));
        if (!ok) return false;
    }
    return n[7] == '\0';
}

// Reads the body of a save into `u`; false when a field is out of its range
// or the bytes end too soon.
bool telo(Citac* c, Ulozene* u) {
    uint32_t v = 0;
    if (!ber(c, &v, 1) || v > 2) return false;
    u->znacka = static_cast<int>(v);
    for (size_t k = 0; k < std::size(u->sprava); ++k) {
        if (!ber(c, &v, 2)) return false;
        short s = static_cast<short>(static_cast<uint16_t>(v));
        if (s < kRozsahy[k].od || s > kRozsahy[k].po) return false;
        u->sprava[k] = s;
    }
    if (!ber(c, &v, 2) || v > std::size(u->sloty) - 1) return false;
    u->odkaz = static_cast<short>(v);
    for (int k = 1; k <= u->odkaz; ++k) {
        if (!ber(c, &v, 1)) return false;
        u->sloty[k] = static_cast<unsigned char>(v);
        if (!dobry_slot(u->sloty, k)) return false;
    }
    for (char& ch : u->cislo) {
        if (!ber(c, &v, 1)) return false;
        ch = static_cast<char>(v);
    }
    if (!dobre_cislo(u->cislo) || !ber(c, &u->nahoda, 4)) return false;
    if (!ber(c, &v, 1) || v != kKrokov) return false;
    for (int k = 0; k < kKrokov; ++k) {
        if (!ber(c, &v, 1) || static_cast<int>(v) > napovedi(k)) return false;
        u->ukazane[k] = static_cast<unsigned char>(v);
    }
    uint32_t pocet = 0;
    if (!ber(c, &pocet, 2) || pocet > kZapisovNajviac) return false;
    u->zapisnik.clear();
    for (uint32_t k = 0; k < pocet; ++k) {
        Zapis z;
        if (!ber(c, &v, 1) || v > kOdkialNajviac || !ber_text(c, v, &z.odkial)) return false;
        if (!ber(c, &v, 2) || v > kTextNajviac || !ber_text(c, v, &z.text)) return false;
        u->zapisnik.push_back(z);
    }
    return c->i == c->n;
}

// The story text that slot `i` holds, as the game recorded it, or -1.
int text_slotu(int i) {
    for (unsigned char n : kNahravane) {
        if (std::strncmp(textodk[i], texty[n], sizeof textodk[i] - 1) == 0) return n;
        if (std::strncmp(textodk[i], _(texty[n]), sizeof textodk[i] - 1) == 0) return n;
    }
    return -1;
}

// Shows one line in a pop-up in the colours of the quit question, and
// returns the key that closed it.
int oznam(const char* text) {
    std::string t = std::string("  ") + text + " ";
    if (t.size() > 77) t.resize(77);
    const int w = static_cast<int>(t.size()) + 1;  // the last cell would scroll
    const int x0 = (80 - w) / 2 + 1;
    win::wopens(x0, 6, x0 + w - 1, 6, 78, 78, 2, "");
    con::cputs(t.c_str());
    int a = con::getch();
    win::wclose();
    return a;
}

// A message with its %s replaced by `s`.
std::string vypln(const char* format, const std::string& s) {
    std::string b = format;
    size_t at = b.find("%s");
    if (at != std::string::npos) b.replace(at, 2, s);
    return b;
}

// The words for what the store found in place of a save.
const char* co_je(con::StoreRead r) {
    switch (r) {
        case con::StoreRead::link:
            return N_("je symbolicka linka");
        case con::StoreRead::directory:
            return N_("je adresar");
        case con::StoreRead::special:
            return N_("nie je obycajny subor");
        case con::StoreRead::unreadable:
            return N_("sa neda citat");
        case con::StoreRead::too_large:
            return N_("je prilis velky");
        default:
            return N_("nie je ulozeny pribeh");
    }
}

// The last part of the save's path, as the player is told it.
std::string meno_suboru() {
    std::string p = con::store_where();
    return p.substr(p.rfind('/') + 1);
}

// Moves a bad save aside and notes the line that tells the player so.
void odloz(const char* preco) {
    std::string kam;
    const std::string co = vypln(_("Subor %s "), meno_suboru()) + _(preco);
    if (con::store_move("", ".bad", &kam)) {
        spravy.push_back(co + vypln(_(" (odlozeny ako %s): novy pribeh."), kam));
        return;
    }
    spravy.push_back(co + _(" a neda sa odlozit: nebude sa ukladat."));
    zapisuje = false;
}

// Reads the save (or, when there is none, save.previous) into `nacitane`.
void citaj() {
    std::string b;
    con::StoreRead r = con::store_read("", &b);
    if (r == con::StoreRead::none) {
        if (con::store_read(".previous", &b) != con::StoreRead::blob) return;
        if (rozbal(b, &nacitane) != nullptr) return;  // an old one that does not load is left be
        najdene = z_predosleho = true;
        return;
    }
    if (r != con::StoreRead::blob) return odloz(co_je(r));
    if (const char* preco = rozbal(b, &nacitane)) return odloz(preco);
    najdene = true;
}

// Notes the story as it now stands as the last one saved.
void zapamataj() {
    if (zober(&posledne)) posledny = zabal(posledne);
}

// Asks the question about the saved story: true to go on with it.
bool chce_pokracovat() {
    const bool skoncil = nacitane.znacka != 0;
    const char* otazka = skoncil ? _("Vratit sa pred koniec pribehu ? (a/n)")
                                 : _("Pokracovat v ulozenom pribehu ? (a/n)");
    for (;;) {
        int a = oznam(otazka);
        if (ano(a)) return true;
        if (a == 110) return false;
    }
}

}  // namespace

bool zober(Ulozene* u) {
    u->znacka = 0;
    std::memcpy(u->sprava, sprava, sizeof u->sprava);
    if (odkaz < 0 || odkaz > static_cast<short>(std::size(u->sloty)) - 1) return false;
    u->odkaz = odkaz;
    for (int i = 1; i <= odkaz; ++i) {
        int n = text_slotu(i);
        if (n < 0) return false;
        u->sloty[i] = static_cast<unsigned char>(n);
    }
    std::memcpy(u->cislo, cislo, sizeof u->cislo);
    u->nahoda = con::rand_state();
    std::memcpy(u->ukazane, ukazane, sizeof u->ukazane);
    u->zapisnik = zapisnik;
    return true;
}

int nastav(const Ulozene& u) {
    std::memcpy(sprava, u.sprava, sizeof sprava);
    std::memset(textodk, 0, sizeof textodk);
    odkaz = 0;
    for (int i = 1; i <= u.odkaz; ++i) nahraj(u.sloty[i]);  // records as the game does
    std::memcpy(cislo, u.cislo, sizeof cislo);
    con::set_rand_state(u.nahoda);
    std::memcpy(ukazane, u.ukazane, sizeof ukazane);
    zapisnik = u.zapisnik;
    return 0;
}

std::string zabal(const Ulozene& u) {
    std::string t;
    pridaj(&t, static_cast<uint32_t>(u.znacka), 1);
    for (short s : u.sprava) pridaj(&t, static_cast<uint16_t>(s), 2);
    pridaj(&t, static_cast<uint16_t>(u.odkaz), 2);
    for (int i = 1; i <= u.odkaz; ++i) pridaj(&t, u.sloty[i], 1);
    for (char ch : u.cislo) pridaj(&t, static_cast<unsigned char>(ch), 1);
    pridaj(&t, u.nahoda, 4);
    pridaj(&t, kKrokov, 1);
    for (unsigned char k : u.ukazane) pridaj(&t, k, 1);
    const size_t pocet = std::min(u.zapisnik.size(), kZapisovNajviac);
    pridaj(&t, static_cast<uint32_t>(pocet), 2);
    for (size_t k = 0; k < pocet; ++k) {
        const Zapis& z = u.zapisnik[k];
        const std::string o = z.odkial.substr(0, kOdkialNajviac);
        const std::string x = z.text.substr(0, kTextNajviac);
        pridaj(&t, static_cast<uint32_t>(o.size()), 1);
        t += o;
        pridaj(&t, static_cast<uint32_t>(x.size()), 2);
        t += x;
    }
    std::string b(kZnak, kZnakDlzka);
    pridaj(&b, kVerzia, 2);
    pridaj(&b, static_cast<uint32_t>(t.size()), 4);
    b += t;
    pridaj(&b, crc32(reinterpret_cast<const unsigned char*>(b.data()), b.size()), 4);
    return b;
}

const char* rozbal(const std::string& b, Ulozene* u) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data());
    if (b.size() < kZnakDlzka || std::memcmp(p, kZnak, kZnakDlzka) != 0)
        return N_("nie je ulozeny pribeh");
    Citac c{p, b.size(), kZnakDlzka};
    uint32_t verzia = 0, dlzka = 0;
    if (!ber(&c, &verzia, 2) || !ber(&c, &dlzka, 4)) return N_("je skrateny");
    if (verzia > kVerzia) return N_("je z novsej verzie hry");
    if (verzia < 1) return N_("nie je ulozeny pribeh");
    if (b.size() - kHlavicka < static_cast<size_t>(dlzka) + 4) return N_("je skrateny");
    if (b.size() - kHlavicka > static_cast<size_t>(dlzka) + 4) return N_("ma navyse bajty");
    uint32_t sucet = 0;
    Citac s{p, b.size(), kHlavicka + dlzka};
    ber(&s, &sucet, 4);
    if (sucet != crc32(p, kHlavicka + dlzka)) return N_("ma zly kontrolny sucet");
    Ulozene nove;
    Citac t{p, kHlavicka + dlzka, kHlavicka};
    if (!telo(&t, &nove)) return N_("ma hodnoty mimo rozsahu");
    *u = nove;
    return nullptr;
}

int priprav_ulozenie() {
    zabudni();
    std::string why;
    switch (con::store_open("save", &why)) {
        case con::StoreOpen::off:
            return 0;
        case con::StoreOpen::busy:
            spravy.push_back(
                _("Ulozeny pribeh prave hra ina hra: tento pribeh sa nebude ukladat."));
            return 0;
        case con::StoreOpen::no_home:
            spravy.push_back(_("Nie je kam ukladat (chyba HOME): tento pribeh sa nebude ukladat."));
            return 0;
        case con::StoreOpen::failed:
            spravy.push_back(_("Priecinok sa neda zapisat: tento pribeh sa nebude ukladat."));
            return 0;
        case con::StoreOpen::ready:
            break;
    }
    zapisuje = true;
    citaj();
    return 0;
}

int pokracovanie() {
    if (con::options().classic) return 0;
    for (const std::string& s : spravy) oznam(s.c_str());
    spravy.clear();
    if (najdene) {
        const con::Options& o = con::options();
        bool dalej = o.fresh ? false : o.resume ? true : chce_pokracovat();
        if (dalej) {
            nastav(nacitane);
            zmaz_predosly = z_predosleho;
        } else if (zapisuje && !z_predosleho) {
            zmaz_predosly = con::store_move("", ".previous");
        } else {
            zmaz_predosly = z_predosleho;
        }
    }
    zapamataj();
    return 0;
}

int uloz() {
    if (!zapisuje) return 0;
    Ulozene u;
    if (!zober(&u)) return 0;
    std::string b = zabal(u);
    if (b == posledny) return 0;
    if (!con::store_write(b)) {
        zapisuje = false;
        oznam(_("Pribeh sa neda zapisat (plny disk?): tento pribeh sa nebude ukladat."));
        return 0;
    }
    posledne = u;
    posledny = b;
    if (zmaz_predosly) zmaz_predosly = !con::store_remove(".previous");
    return 0;
}

int uloz_koniec() {
    if (!zapisuje || koniec == 0) return 0;
    Ulozene u = posledne;
    u.znacka = koniec;
    con::store_write(zabal(u));
    return 0;
}

int zabudni() {
    con::store_close();
    zapisuje = najdene = z_predosleho = zmaz_predosly = false;
    nacitane = Ulozene{};
    posledne = Ulozene{};
    posledny.clear();
    spravy.clear();
    return 0;
}

}  // namespace kalmir

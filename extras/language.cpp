/*
 * The texts in the player's language (see preklad.h), through the C
 * library's gettext under the text domain "kalmir".
 *
 * The language is decided here rather than left to setlocale, so that the
 * game speaks English on a machine where no English locale was ever
 * generated: the catalogue is picked by gettext's own rules, then named to
 * the C library through LANGUAGE, with a messages locale that is not "C"
 * (the C library ignores LANGUAGE under "C"; C.UTF-8 is always there).
 *
 * A catalogue is looked for next to the program first (the build tree
 * keeps locale/LL/LC_MESSAGES/kalmir.mo beside the binary), then in the
 * folder the program was installed for (share/locale), then in share/locale
 * beside the binary's own folder, so that a moved installation finds it too.
 *
 * In the browser there is no C library's gettext to speak of and no file
 * system: the page fetches the same compiled catalogue (kalmir.mo), hands
 * its bytes over before the game starts (kalmir_katalog) and passes --lang;
 * the texts are then looked up in it directly, as gettext would.
 */
#include "game/preklad.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/run.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#endif

#ifndef KALMIR_LOCALEDIR
#define KALMIR_LOCALEDIR "/usr/local/share/locale"
#endif

namespace kalmir {

namespace {

bool prekladat = false;  // a catalogue is in force
std::string nazov;       // its language, "" for the original

// A locale name without its codeset and modifier: "en_US.UTF-8@x" -> "en_US".
std::string bez_kodu(const std::string& s) { return s.substr(0, s.find_first_of(".@")); }

// True for the names that stand for the original: C, POSIX, Slovak.
bool original(const std::string& l) {
    return l.empty() || l == "C" || l == "POSIX" || l == "sk" || l.compare(0, 3, "sk_") == 0;
}

#ifdef __EMSCRIPTEN__

std::vector<unsigned char> mo;  // the catalogue the page handed over

// The 32-bit word at byte `at` of the catalogue (little-endian, as msgfmt
// writes it on the machines that build the page), 0 past its end.
std::uint32_t slovo(std::size_t at) {
    if (at + 4 > mo.size()) return 0;
    return mo[at] | mo[at + 1] << 8 | mo[at + 2] << 16 |
           static_cast<std::uint32_t>(mo[at + 3]) << 24;
}

// The string of entry i of the table at byte `tab`, nullptr when it lies
// outside the catalogue.
const char* retazec(std::uint32_t tab, std::uint32_t i) {
    const std::uint32_t dlzka = slovo(tab + 8 * i), od = slovo(tab + 8 * i + 4);
    if (od >= mo.size() || dlzka >= mo.size() - od || mo[od + dlzka] != 0) return nullptr;
    return reinterpret_cast<const char*>(&mo[od]);
}

// True when the handed-over bytes are a catalogue.
bool platny() { return slovo(0) == 0x950412deu && slovo(8) > 0; }

// The translation of msgid in the catalogue (its ids are sorted), or msgid.
const char* hladaj(const char* msgid) {
    std::uint32_t lo = 0, hi = slovo(8);
    const std::uint32_t ids = slovo(12), strs = slovo(16);
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const char* id = retazec(ids, mid);
        if (id == nullptr) return msgid;
        const int c = std::strcmp(msgid, id);
        if (c == 0) {
            const char* t = retazec(strs, mid);
            return t != nullptr && t[0] != '\0' ? t : msgid;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return msgid;
}

#else

constexpr char kDomena[] = "kalmir";

// The folders that may hold catalogues, in the order they are tried.
std::vector<std::string> priecinky() {
    std::vector<std::string> p;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir;
    if (n > 0) {
        exe[n] = '\0';
        dir = exe;
        dir = dir.substr(0, dir.rfind('/'));
    }
    if (!dir.empty()) p.push_back(dir + "/locale");
    p.push_back(KALMIR_LOCALEDIR);
    if (!dir.empty()) p.push_back(dir + "/../share/locale");
    return p;
}

// The folder that holds the catalogue of language l, or "" when none does.
std::string katalog(const std::string& l) {
    if (l.empty() || l.find('/') != std::string::npos || l[0] == '.') return "";
    for (const std::string& d : priecinky()) {
        const std::string mo = d + "/" + l + "/LC_MESSAGES/" + kDomena + ".mo";
        if (access(mo.c_str(), R_OK) == 0) return d;
    }
    return "";
}

// The value of environment variable v, "" when it is not set.
std::string premenna(const char* v) {
    const char* s = std::getenv(v);
    return s ? s : "";
}

// The catalogue that gettext's rules choose from the environment, "" for
// the original: the locale of messages (LC_ALL, LC_MESSAGES, LANG, the first
// that is set); under C or POSIX nothing else counts, otherwise LANGUAGE's
// list, else the locale, the first entry that is Slovak or has a catalogue.
std::string z_prostredia() {
    std::string loc = premenna("LC_ALL");
    if (loc.empty()) loc = premenna("LC_MESSAGES");
    if (loc.empty()) loc = premenna("LANG");
    if (loc.empty() || loc == "C" || loc == "POSIX") return "";
    std::string zoznam = premenna("LANGUAGE");
    if (zoznam.empty()) zoznam = loc;
    for (std::size_t od = 0; od <= zoznam.size();) {
        std::size_t po = zoznam.find(':', od);
        if (po == std::string::npos) po = zoznam.size();
        const std::string l = bez_kodu(zoznam.substr(od, po - od));
        od = po + 1;
        if (l.empty()) continue;
        if (original(l)) return "";
        if (!katalog(l).empty()) return l;
        const std::string ll = l.substr(0, l.find('_'));
        if (!katalog(ll).empty()) return ll;
    }
    return "";
}

// Puts the catalogue of language l in force; false when the C library
// does not deliver it.
bool zapni(const std::string& l) {
    bindtextdomain(kDomena, katalog(l).c_str());
    bind_textdomain_codeset(kDomena, "UTF-8");
    setenv("LANGUAGE", l.c_str(), 1);
    const char* m = std::setlocale(LC_MESSAGES, "");
    if (m == nullptr || std::strcmp(m, "C") == 0 || std::strcmp(m, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The menu's title stands in every catalogue: if it comes back as it
    // is, the C library could not use the catalogue.
    const char* id = "Mozes urobit";
    return dgettext(kDomena, id) != id;
}

#endif

}  // namespace

const char* preloz(const char* msgid) {
    if (!prekladat || msgid == nullptr || msgid[0] == '\0') return msgid;
#ifdef __EMSCRIPTEN__
    return hladaj(msgid);
#else
    return dgettext(kDomena, msgid);
#endif
}

bool jazyk() {
    const con::Options& o = con::options();
    std::string l = bez_kodu(o.lang);
#ifdef __EMSCRIPTEN__
    // The page chose the language and handed over its catalogue.
    prekladat = !original(l) && platny();
    nazov = prekladat ? l : "";
    return prekladat || original(l);
#else
    if (l.empty() && !o.classic) l = z_prostredia();
    if (original(l)) {
        prekladat = false;
        nazov.clear();
        return true;
    }
    if (katalog(l).empty()) l = l.substr(0, l.find('_'));
    if (katalog(l).empty()) return false;
    prekladat = zapni(l);
    nazov = prekladat ? l : "";
    return prekladat || o.lang.empty();
#endif
}

const char* jazyk_nazov() { return nazov.c_str(); }

bool ano(int a) {
    // TRANSLATORS: the key that answers yes to the game's (a/n) questions,
    // one lower-case letter; "a" (ano) is always taken as well.
    const char* k = _("a");
    return a == 'a' || (k[0] != '\0' && k[1] == '\0' && a == static_cast<unsigned char>(k[0]));
}

}  // namespace kalmir

#ifdef __EMSCRIPTEN__
// The page's hand-over of the catalogue: room for n bytes, into which the
// page copies the catalogue before the game starts.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* kalmir_katalog(int n) {
    kalmir::mo.assign(n > 0 ? static_cast<std::size_t>(n) : 0, 0);
    return kalmir::mo.data();
}
#endif

/*
 * The texts in the player's language (see language.h), through the C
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
 * Outside --classic the story keeps itself, so the introduction's warning
 * that every start begins afresh gives way, in every language, to the word
 * that it does not; under --no-save nothing is kept and the warning stands.
 * The original's text table stays as it is.
 *
 * In the browser there is no C library's gettext to speak of and no file
 * system: the page fetches the same compiled catalogue (kalmir.mo), hands
 * its bytes over before the game starts (kalmir_catalogue) and passes --lang;
 * the texts are then looked up in it directly, as gettext would.
 */
#include "extras/language.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "extras/options.h"
#include "extras/story.h"
#include "game/kalmir.h"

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

bool translating = false;  // a catalogue is in force
std::string language;      // its language, "" for the original

// True for the names that stand for the original: C, POSIX, Slovak.
bool is_original(const std::string& l) {
    return l.empty() || l == "C" || l == "POSIX" || l == "sk" || l.compare(0, 3, "sk_") == 0;
}

#ifdef __EMSCRIPTEN__

std::vector<unsigned char> mo;  // the catalogue the page handed over

// The 32-bit word at byte `at` of the catalogue (little-endian, as msgfmt
// writes it on the machines that build the page), 0 past its end.
std::uint32_t word_at(std::size_t at) {
    if (at + 4 > mo.size()) return 0;
    return mo[at] | mo[at + 1] << 8 | mo[at + 2] << 16 |
           static_cast<std::uint32_t>(mo[at + 3]) << 24;
}

// The string of entry i of the table at byte `tab`, nullptr when it lies
// outside the catalogue.
const char* string_at(std::uint32_t tab, std::uint32_t i) {
    const std::uint32_t length = word_at(tab + 8 * i), offset = word_at(tab + 8 * i + 4);
    if (offset >= mo.size() || length >= mo.size() - offset || mo[offset + length] != 0)
        return nullptr;
    return reinterpret_cast<const char*>(&mo[offset]);
}

// True when the handed-over bytes are a catalogue.
bool catalogue_valid() { return word_at(0) == 0x950412deu && word_at(8) > 0; }

// The translation of msgid in the catalogue (its ids are sorted), or msgid.
const char* look_up(const char* msgid) {
    std::uint32_t lo = 0, hi = word_at(8);
    const std::uint32_t ids = word_at(12), strs = word_at(16);
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const char* id = string_at(ids, mid);
        if (id == nullptr) return msgid;
        const int c = std::strcmp(msgid, id);
        if (c == 0) {
            const char* t = string_at(strs, mid);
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

constexpr char kDomain[] = "kalmir";

// The folders that may hold catalogues, in the order they are tried.
std::vector<std::string> catalogue_folders() {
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
std::string catalogue_file(const std::string& l) {
    if (l.empty() || l.find('/') != std::string::npos || l[0] == '.') return "";
    for (const std::string& d : catalogue_folders()) {
        const std::string mo = d + "/" + l + "/LC_MESSAGES/" + kDomain + ".mo";
        if (access(mo.c_str(), R_OK) == 0) return d;
    }
    return "";
}

// A locale name without its codeset and modifier: "en_US.UTF-8@x" -> "en_US".
std::string without_codeset(const std::string& s) { return s.substr(0, s.find_first_of(".@")); }

// The value of environment variable v, "" when it is not set.
std::string env_var(const char* v) {
    const char* s = std::getenv(v);
    return s ? s : "";
}

// The catalogue that gettext's rules choose from the environment, "" for
// the original: the locale of messages (LC_ALL, LC_MESSAGES, LANG, the first
// that is set); under C or POSIX nothing else counts, otherwise LANGUAGE's
// list, else the locale, the first entry that is Slovak or has a catalogue.
std::string from_environment() {
    std::string loc = env_var("LC_ALL");
    if (loc.empty()) loc = env_var("LC_MESSAGES");
    if (loc.empty()) loc = env_var("LANG");
    if (loc.empty() || loc == "C" || loc == "POSIX") return "";
    std::string list = env_var("LANGUAGE");
    if (list.empty()) list = loc;
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t to = list.find(':', from);
        if (to == std::string::npos) to = list.size();
        const std::string l = without_codeset(list.substr(from, to - from));
        from = to + 1;
        if (l.empty()) continue;
        if (is_original(l)) return "";
        if (!catalogue_file(l).empty()) return l;
        const std::string ll = l.substr(0, l.find('_'));
        if (!catalogue_file(ll).empty()) return ll;
    }
    return "";
}

// Puts the catalogue of language l in force; false when the C library
// does not deliver it.
bool switch_to(const std::string& l) {
    bindtextdomain(kDomain, catalogue_file(l).c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    setenv("LANGUAGE", l.c_str(), 1);
    const char* m = std::setlocale(LC_MESSAGES, "");
    if (m == nullptr || std::strcmp(m, "C") == 0 || std::strcmp(m, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The menu's title stands in every catalogue: if it comes back as it
    // is, the C library could not use the catalogue.
    const char* id = "Mozes urobit";
    return dgettext(kDomain, id) != id;
}

#endif

// The translation of msgid in the catalogue in force, or msgid.
const char* in_catalogue(const char* msgid) {
    if (!translating || msgid == nullptr || msgid[0] == '\0') return msgid;
#ifdef __EMSCRIPTEN__
    return look_up(msgid);
#else
    return dgettext(kDomain, msgid);
#endif
}

// The introduction's warning that every start begins the story afresh, as
// the original has it, and what stands in its place where the story keeps
// itself (outside --classic, without --no-save): the same rows and room.
constexpr const char* kAfresh =
    N_("   POZOR: hru treba po kazdom\n\r"
       " spusteni hrat od zaciatku.");
constexpr const char* kKept =
    N_("   Hra sa uklada sama: po kazdom spusteni\n\r"
       " mozes pokracovat tam, kde si skoncil.");

// The introduction outside --classic, in the language in force: the
// original's text with the warning replaced.
const char* kept_introduction() {
    static std::string text, of = "?";
    if (of != language) {
        of = language;
        text = in_catalogue(texty[kIntroduction]);
        const std::string afresh = in_catalogue(kAfresh);
        const std::size_t at = text.find(afresh);
        if (at != std::string::npos) text.replace(at, afresh.size(), in_catalogue(kKept));
    }
    return text.c_str();
}

}  // namespace

const char* translate(const char* msgid) {
    if (msgid == texty[kIntroduction] && !classic() && !game_options().no_save)
        return kept_introduction();
    return in_catalogue(msgid);
}

bool choose_language() {
    const GameOptions& o = game_options();
    std::string l = o.lang;
#ifdef __EMSCRIPTEN__
    // The page chose the language and handed over its catalogue.
    translating = !is_original(l) && catalogue_valid();
    language = translating ? l : "";
    return translating || is_original(l);
#else
    if (l.empty() && !classic()) l = from_environment();
    if (is_original(l)) {
        translating = false;
        language.clear();
        return true;
    }
    if (catalogue_file(l).empty()) l = l.substr(0, l.find('_'));
    if (catalogue_file(l).empty()) return false;
    translating = switch_to(l);
    language = translating ? l : "";
    return translating || o.lang.empty();
#endif
}

const char* language_name() { return language.c_str(); }

bool menu_key(int a, int i) {
    static const char kOriginal[] = "tzo";
    static_assert(std::size(kOriginal) == 4, "three keys");
    if (i < 0 || i > 2) return false;
    // TRANSLATORS: the three menu keys, in lower case and in this order: T -
    // Telefonovat (telephone), Z - Pozriet telefonny zoznam (the phone book),
    // O - Pozriet na odkaz (the answering machine). The menu's lines name
    // them; the original's t, z and o always work as well.
    const char* k = _("tzo");
    if (a == kOriginal[i]) return true;
    return std::strlen(k) == 3 && a == static_cast<unsigned char>(k[i]);
}

bool is_yes(int a) {
    // TRANSLATORS: the key that answers yes to the game's (a/n) questions,
    // one letter, in lower case; "a" (ano) is always taken as well.
    const char* k = _("a");
    return a == 'a' || (k[0] != '\0' && k[1] == '\0' && a == static_cast<unsigned char>(k[0]));
}

}  // namespace kalmir

#ifdef __EMSCRIPTEN__
// The page's hand-over of the catalogue: room for n bytes, into which the
// page copies the catalogue before the game starts.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* kalmir_catalogue(int n) {
    kalmir::mo.assign(n > 0 ? static_cast<std::size_t>(n) : 0, 0);
    return kalmir::mo.data();
}
#endif

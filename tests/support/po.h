/*
 * A reader of the catalogues in po/ for the tests: each entry's id and
 * translation with their escapes resolved, and whether it is marked fuzzy.
 * The header and obsolete entries are left out. Only what the game's
 * catalogues use is understood: one msgid and one msgstr per entry.
 */
#pragma once

#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

namespace po {

struct Zaznam {
    std::string subor;  // the .po file and line, for messages
    std::string id, str;
    bool fuzzy = false;
};

// The text of a C-quoted string's inside, its escapes resolved.
inline std::string bez_uvodzoviek(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Reads the entries of a .po file.
inline std::vector<Zaznam> citaj(const std::string& cesta) {
    std::vector<Zaznam> out;
    std::ifstream f(cesta);
    std::string riadok;
    Zaznam z;
    std::string* pole = nullptr;
    bool fuzzy = false;
    int n = 0;
    auto koniec = [&] {
        if (pole != nullptr && !z.id.empty()) out.push_back(z);
        z = Zaznam{};
        pole = nullptr;
    };
    while (std::getline(f, riadok)) {
        ++n;
        const std::size_t q = riadok.find('"');
        if (riadok.rfind("msgid ", 0) == 0) {
            koniec();
            z.subor = cesta + ":" + std::to_string(n);
            z.fuzzy = fuzzy;
            fuzzy = false;
            pole = &z.id;
        } else if (riadok.rfind("msgstr ", 0) == 0) {
            pole = &z.str;
        } else if (riadok.rfind("#,", 0) == 0) {
            fuzzy = riadok.find("fuzzy") != std::string::npos;
            continue;
        } else if (riadok.empty() || riadok[0] == '#' || q != 0) {
            continue;
        }
        if (pole != nullptr && q != std::string::npos && riadok.size() > q + 1)
            *pole += bez_uvodzoviek(riadok.substr(q + 1, riadok.rfind('"') - q - 1));
    }
    koniec();
    return out;
}

// Every .po file of folder `dir`.
inline std::vector<std::string> subory(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string m = e->d_name;
            if (m.size() > 3 && m.compare(m.size() - 3, 3, ".po") == 0)
                out.push_back(dir + "/" + m);
        }
        closedir(d);
    }
    return out;
}

// The translation of `id` in the catalogue at `cesta`, "" when it has none.
inline std::string preklad(const std::string& cesta, const std::string& id) {
    for (const Zaznam& z : citaj(cesta))
        if (z.id == id && !z.fuzzy) return z.str;
    return "";
}

}  // namespace po

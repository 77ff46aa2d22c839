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

struct Entry {
    std::string where;  // the .po file and line, for messages
    std::string id, str;
    bool fuzzy = false;
};

// The text of a C-quoted string's inside, its escapes resolved.
inline std::string unquoted(const std::string& s) {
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
inline std::vector<Entry> read(const std::string& path) {
    std::vector<Entry> out;
    std::ifstream f(path);
    std::string line;
    Entry e;
    std::string* field = nullptr;
    bool fuzzy = false;
    int n = 0;
    auto finish = [&] {
        if (field != nullptr && !e.id.empty()) out.push_back(e);
        e = Entry{};
        field = nullptr;
    };
    while (std::getline(f, line)) {
        ++n;
        const std::size_t q = line.find('"');
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            e.where = path + ":" + std::to_string(n);
            e.fuzzy = fuzzy;
            fuzzy = false;
            field = &e.id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &e.str;
        } else if (line.rfind("#,", 0) == 0) {
            fuzzy = line.find("fuzzy") != std::string::npos;
            continue;
        } else if (line.empty() || line[0] == '#' || q != 0) {
            continue;
        }
        if (field != nullptr && q != std::string::npos && line.size() > q + 1)
            *field += unquoted(line.substr(q + 1, line.rfind('"') - q - 1));
    }
    finish();
    return out;
}

// Every .po file of folder `dir`.
inline std::vector<std::string> files(const std::string& dir) {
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

// The translation of `id` in the catalogue at `path`, "" when it has none.
inline std::string translation(const std::string& path, const std::string& id) {
    for (const Entry& e : read(path))
        if (e.id == id && !e.fuzzy) return e.str;
    return "";
}

}  // namespace po

/*
 * The bytes of a save (see save_format.h): written by pack_save, read back
 * by unpack_save, which checks every field against its range and refuses
 * what does not fit rather than clamping it.
 */
#include "extras/save_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "extras/hints.h"
#include "game/kalmir.h"
#include "game/seam.h"

namespace kalmir {

namespace {

const char kMagic[] = "KALMIR\x1a\n";
constexpr size_t kMagicLength = std::size(kMagic) - 1;
constexpr size_t kHeader = kMagicLength + 2 + 4;
static_assert(kSaveFrame == kHeader + 1 + 2 * std::size(sprava) + 2 +
                                (sizeof SavedStory::slots - 1) + sizeof cislo + 4 + 1 + kSteps + 5 +
                                2 + 4,
              "the frame of a save counts each of its fields");

// The values each counter can take; a counter that grows with the calls
// reaches at most the top of its type. Counters not named here are never
// used and stay 0.
struct Range {
    Counter counter;
    short low, high;
};
constexpr Range kRanges[] = {
    {kInformCalls, 0, 32767},    {kRupertReport, kReportToCome, 2},
    {kMilanReminder, 0, 2},      {kMilanReport, kReportToCome, 2},
    {kThiefAsked, 0, 1},         {kFredAsThief, 0, 32767},
    {kRosaAsMilan, 0, 32767},    {kThiefNumberSent, 0, 1},
    {kKipsLetter, 0, 1},         {kFredToldKip, 0, 1},
    {kRosaAsked, 0, 2},          {kDoormanAsked, 0, 2},
    {kDoormanRefused, 0, 32767}, {kDoormansLetter, 0, 2},
    {kDoormanClues, 0, 2},
};

// The range of counter k: its row above, or 0 to 0 for a counter never used.
Range range_of(size_t k) {
    for (const Range& r : kRanges)
        if (static_cast<size_t>(r.counter) == k) return r;
    return {kInformCalls, 0, 0};
}

constexpr unsigned char kRepeated = kMinistrysNote;  // the one message that can wait twice

// Appends an n-byte little-endian number.
void put_le(std::string* b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A reader over the bytes of a save: every take checks that the bytes are there.
struct Reader {
    const unsigned char* p;
    size_t n, i;
};

// Takes an n-byte little-endian number; false past the end.
bool get_le(Reader* c, uint32_t* v, int n) {
    if (c->n - c->i < static_cast<size_t>(n)) return false;
    *v = 0;
    for (int k = 0; k < n; ++k) *v |= static_cast<uint32_t>(c->p[c->i + k]) << (8 * k);
    c->i += static_cast<size_t>(n);
    return true;
}

// Takes `len` bytes as a string that holds no NUL; false past the end or on a NUL.
bool get_text(Reader* c, size_t len, std::string* s) {
    if (c->n - c->i < len) return false;
    s->assign(reinterpret_cast<const char*>(c->p + c->i), len);
    c->i += len;
    return s->find('\0') == std::string::npos;
}

// True when slot `k` of `n` recordable texts is well chosen: a text that is
// recorded, waiting once unless it is the ministry's note.
bool valid_slot(const unsigned char* slots, int k) {
    bool recorded = false;
    for (unsigned char t : kRecordable) recorded = recorded || t == slots[k];
    if (!recorded) return false;
    for (int j = 1; j < k; ++j)
        if (slots[j] == slots[k] && slots[k] != kRepeated) return false;
    return true;
}

// True when the number dialled last is well formed: digits, the hyphen, NULs.
bool valid_number(const char* n) {
    for (int i = 0; i < 7; ++i) {
        bool ok =
            i == 3 ? (n[i] == '-' || n[i] == '\0') : (n[i] == '\0' || (n[i] >= '0' && n[i] <= '9'));
        if (!ok) return false;
    }
    return n[7] == '\0';
}

// Reads the hints seen of a save of format `version` into `u`: a count of
// rows, then the rows; false when a row holds more than its step has.
bool read_hints(Reader* c, uint32_t version, SavedStory* u) {
    uint32_t v = 0;
    const int rows = version < 2 ? kSteps1 : kSteps;
    if (!get_le(c, &v, 1) || v != static_cast<uint32_t>(rows)) return false;
    unsigned char read[kSteps] = {};
    for (int k = 0; k < rows; ++k) {
        if (!get_le(c, &v, 1) || v > 255) return false;
        read[k] = static_cast<unsigned char>(v);
    }
    if (version < 2) return version1_hints(read, u->hints_seen);
    for (int k = 0; k < kSteps; ++k) {
        if (read[k] > hint_count(k)) return false;
        u->hints_seen[k] = read[k];
    }
    return true;
}

// Reads the body of a save of format `version` into `u`; false when a field
// is out of its range or the bytes end too soon.
bool read_body(Reader* c, uint32_t version, SavedStory* u) {
    uint32_t v = 0;
    if (!get_le(c, &v, 1) || v > 2) return false;
    u->ending = static_cast<int>(v);
    for (size_t k = 0; k < std::size(u->sprava); ++k) {
        if (!get_le(c, &v, 2)) return false;
        short s = static_cast<short>(static_cast<uint16_t>(v));
        const Range r = range_of(k);
        if (s < r.low || s > r.high) return false;
        u->sprava[k] = s;
    }
    if (!get_le(c, &v, 2) || v > std::size(u->slots) - 1) return false;
    u->odkaz = static_cast<short>(v);
    for (int k = 1; k <= u->odkaz; ++k) {
        if (!get_le(c, &v, 1)) return false;
        u->slots[k] = static_cast<unsigned char>(v);
        if (!valid_slot(u->slots, k)) return false;
    }
    for (char& ch : u->cislo) {
        if (!get_le(c, &v, 1)) return false;
        ch = static_cast<char>(v);
    }
    if (!valid_number(u->cislo) || !get_le(c, &u->random_state, 4)) return false;
    if (!read_hints(c, version, u)) return false;
    if (version < 2) {
        u->seen = seen_from_counters(u->sprava, u->slots, u->odkaz);
    } else {
        uint32_t texts = 0;
        if (!get_le(c, &texts, 4) || texts >= 1u << 31 || !get_le(c, &v, 1) || v > 15) return false;
        u->seen.texts = texts;
        u->seen.clues = static_cast<uint8_t>(v);
    }
    uint32_t count = 0;
    if (!get_le(c, &count, 2) || count > kMaxEntries) return false;
    u->notebook.clear();
    for (uint32_t k = 0; k < count; ++k) {
        Entry z;
        if (!get_le(c, &v, 1) || v > kMaxPlace || !get_text(c, v, &z.place)) return false;
        if (!get_le(c, &v, 2) || v > kMaxText || !get_text(c, v, &z.text)) return false;
        u->notebook.push_back(z);
    }
    return c->i == c->n;
}

// The CRC-32 remainders of the polynomial of zip and PNG, one for each byte.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < t.size(); ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        t[i] = c;
    }
    return t;
}();

}  // namespace

size_t saved_size(const Entry& z) {
    return 1 + std::min(z.place.size(), kMaxPlace) + 2 + std::min(z.text.size(), kMaxText);
}

size_t first_kept(const std::vector<Entry>& entries) {
    size_t k = entries.size(), room = kNotebookRoom;
    while (k > 0 && entries.size() - k < kMaxEntries && saved_size(entries[k - 1]) <= room)
        room -= saved_size(entries[--k]);
    return k;
}

bool looks_like_save(const std::string& head) {
    return head.compare(0, kMagicLength, kMagic, kMagicLength) == 0;
}

uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = kCrcTable[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string pack_save(const SavedStory& u) {
    std::string t;
    put_le(&t, static_cast<uint32_t>(u.ending), 1);
    for (short s : u.sprava) put_le(&t, static_cast<uint16_t>(s), 2);
    put_le(&t, static_cast<uint16_t>(u.odkaz), 2);
    for (int i = 1; i <= u.odkaz; ++i) put_le(&t, u.slots[i], 1);
    for (char ch : u.cislo) put_le(&t, static_cast<unsigned char>(ch), 1);
    put_le(&t, u.random_state, 4);
    put_le(&t, kSteps, 1);
    for (unsigned char k : u.hints_seen) put_le(&t, k, 1);
    put_le(&t, u.seen.texts, 4);
    put_le(&t, u.seen.clues, 1);
    const size_t from = first_kept(u.notebook);
    put_le(&t, static_cast<uint32_t>(u.notebook.size() - from), 2);
    for (size_t k = from; k < u.notebook.size(); ++k) {
        const Entry& z = u.notebook[k];
        const std::string o = z.place.substr(0, kMaxPlace);
        const std::string x = z.text.substr(0, kMaxText);
        put_le(&t, static_cast<uint32_t>(o.size()), 1);
        t += o;
        put_le(&t, static_cast<uint32_t>(x.size()), 2);
        t += x;
    }
    std::string b(kMagic, kMagicLength);
    put_le(&b, kSaveVersion, 2);
    put_le(&b, static_cast<uint32_t>(t.size()), 4);
    b += t;
    put_le(&b, crc32(reinterpret_cast<const unsigned char*>(b.data()), b.size()), 4);
    return b;
}

const char* unpack_save(const std::string& b, SavedStory* u) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data());
    if (!looks_like_save(b)) return N_("nie je ulozena hra");
    if (b.size() > kMaxSave) return N_("je prilis velky");
    Reader c{p, b.size(), kMagicLength};
    uint32_t version = 0, length = 0;
    if (!get_le(&c, &version, 2) || !get_le(&c, &length, 4)) return N_("je skrateny");
    if (version > kSaveVersion) return N_("je z novsej verzie hry");
    if (version < 1) return N_("nie je ulozena hra");
    if (b.size() - kHeader < static_cast<size_t>(length) + 4) return N_("je skrateny");
    if (b.size() - kHeader > static_cast<size_t>(length) + 4) return N_("ma bajty navyse");
    uint32_t sum = 0;
    Reader s{p, b.size(), kHeader + length};
    get_le(&s, &sum, 4);
    if (sum != crc32(p, kHeader + length)) return N_("ma chybny kontrolny sucet");
    SavedStory read;
    Reader t{p, kHeader + length, kHeader};
    if (!read_body(&t, version, &read)) return N_("ma hodnoty mimo rozsahu");
    *u = read;
    return nullptr;
}

}  // namespace kalmir

/*
 * The line mode's own words, heard from the real program headless with
 * --plain: where a resumed story stands, the program's end in one line, and
 * a braille display's width, which wraps every line and loses no word.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/plain.h"
#include "tests/support/road.h"

namespace {

// A folder of the case's own under $TMPDIR, removed however the case ends.
struct Folder {
    std::string path;
    Folder() {
        std::string t = (std::filesystem::temp_directory_path() / "kalmir-plain-XXXXXX").string();
        path = mkdtemp(t.data()) ? t : "";
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The narration's lines of a headless run with --plain and `extra`.
std::vector<std::string> lines_of(const std::string& keys, const std::vector<std::string>& extra) {
    return e2e::heard(keys, extra).lines;
}

// Code points in a UTF-8 line: the cells it takes on a braille display.
size_t cells(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The text without its blanks and line feeds: the words, in order.
std::string words_of(const std::vector<std::string>& lines) {
    std::string w;
    for (const std::string& l : lines)
        for (char c : l)
            if (c != ' ') w += c;
    return w;
}

TEST(LineMode, ResumedStorySaysAfterTheMenuWhereItStands) {
    if (e2e::under_classic()) GTEST_SKIP() << "no saved story under --classic";
    Folder f;
    ASSERT_FALSE(f.path.empty());
    const std::string save = f.path + "/save";
    e2e::heard(" t111111rupert slade<Enter> ", {"--save", save});  // the reply, then the menu
    const std::vector<std::string> l = lines_of(" ", {"--save", save, "--continue"});
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3], "Zaznamenany odkaz !");
    EXPECT_EQ(l[l.size() - 2], "Informacie: RUPERT SLADE") << "the newest entry's place and row";
    EXPECT_EQ(l.back(), "(klaves)");
}

TEST(LineMode, TheProgramsEndIsSaidInOneLine) {
    struct {
        std::vector<std::string> extra;
        const char* keys;
        const char* end;
    } const kEnds[] = {
        {{}, " <Esc>a", "Koniec programu."},
        {{"--lang", "en"}, " <Esc>y", "The end of the program."},
    };
    for (const auto& c : kEnds) {
        const std::vector<std::string> l = lines_of(c.keys, c.extra);
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[l.size() - 2], c.keys + std::string(c.keys).size() - 1) << "the key echoed";
        EXPECT_EQ(l.back(), c.end);
    }
}

TEST(LineMode, BrailleWidthWrapsEveryLineAndLosesNoWord) {
    const std::string keys = test::winning_road(test::Language::slovak).keys;
    const std::vector<std::string> plain = lines_of(keys, {});
    const std::vector<std::string> wrapped = lines_of(keys, {"--braille", "40"});
    size_t longer = 0;
    for (const std::string& l : plain) longer += cells(l) > 40 ? 1 : 0;
    ASSERT_GT(longer, 0u) << "the road has lines to wrap";
    for (const std::string& l : wrapped) EXPECT_LE(cells(l), 40u) << l;
    EXPECT_EQ(words_of(wrapped), words_of(plain));
    EXPECT_GT(wrapped.size(), plain.size());
}

}  // namespace

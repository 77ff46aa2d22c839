/*
 * The save's bytes against what is stored: a save of format 1 as the game
 * wrote it (tests/fixtures/save_v1, written by pack_save from the story
 * below and kept byte for byte), which every later version of the game must
 * still read, field by field; and the checksum against the known answers of
 * the CRC-32 of zip and PNG.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "extras/hints.h"
#include "extras/notebook.h"
#include "extras/save_format.h"
#include "extras/story.h"
#include "tests/support/checksum.h"
#include "tests/support/files.h"

namespace {

const std::string kVersion1 = std::string(KALMIR_FIXTURES_DIR) + "/save_v1";

TEST(SaveFormat, Version1AsStoredIsReadFieldByField) {
    const std::string b = test::read_file(kVersion1);
    ASSERT_EQ(b.size(), 200u) << kVersion1;
    EXPECT_EQ(b.substr(0, 10), std::string("KALMIR\x1a\n\x01\x00", 10)) << "format 1";
    kalmir::SavedStory u;
    const char* why = kalmir::unpack_save(b, &u);
    ASSERT_EQ(why, nullptr) << why;
    EXPECT_EQ(u.ending, 1) << "the winning end followed";
    const short sprava[20] = {0, 5, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0, 2, 2, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<short>(u.sprava, u.sprava + 20), std::vector<short>(sprava, sprava + 20));
    EXPECT_EQ(u.odkaz, 3);
    EXPECT_EQ(std::vector<int>(u.slots + 1, u.slots + 4), (std::vector<int>{24, 14, 30}));
    EXPECT_EQ(std::string(u.cislo, 8), std::string("824-335", 8));
    EXPECT_EQ(u.random_state, 0x1234ABCDu);
    std::vector<int> hints(u.hints_seen, u.hints_seen + kalmir::kSteps);
    // Its rows, those of the steps of then, read into the steps they became:
    // the first call (row 0), a message waiting (1), RUPERT (2 then, 3 now),
    // the friends' thanks (20 then, 28 now).
    std::vector<int> want(kalmir::kSteps, 0);
    want[0] = 3;
    want[1] = 1;
    want[3] = 2;
    want[28] = 1;
    EXPECT_EQ(hints, want);
    // What was shown, which format 1 did not keep, rebuilt from the counters:
    // RUPERT's message and briefing, MILAN's password and news, the doorman
    // named, his number, password clue, letter and card, the thief's alias,
    // FRED's words to him and the post office's reply before them; ROSA's
    // number and the note from America wait, so they were not heard.
    using namespace kalmir;
    for (int n :
         {kRupertsPassword, kRupertsBriefing, kMilansPassword, kMilansNews, kDoormansNumber,
          kDoormansPassword, kDoormansLetterText, kDoormansCard, kThiefsAlias, kFredToTheThief})
        EXPECT_NE(u.seen.texts & (1u << n), 0u) << "text " << n;
    for (int n : {kRosasNumber, kFromAmerica})
        EXPECT_EQ(u.seen.texts & (1u << n), 0u) << "text " << n;
    EXPECT_EQ(u.seen.clues, kDoormanNamed | kAliasCallsFred | kDoormanTookPassword);
    ASSERT_EQ(u.notebook.size(), 2u);
    EXPECT_EQ(u.notebook[0].place, "Informacie");
    EXPECT_EQ(u.notebook[0].text, " RUPERT SLADE\n\r   - telefon 812-224");
    EXPECT_EQ(u.notebook[1].place, "Banka");
    EXPECT_EQ(u.notebook[1].text, "\n\n\r Na tomto konte je 1.000.000 $");
}

// A save of the first format (the stored one), with every hint of every
// step of then read, still loads: each row goes to the step it became, with
// no more hints than that step has; a row with more than it had then is
// refused, as any value out of its range.
TEST(SaveFormat, Version1WithEveryHintReadStillLoads) {
    const unsigned char then[kalmir::kSteps1] = {3, 2, 4, 3, 2, 3, 4, 2, 8, 2, 6, 4, 2, 3, 5, 2,
                                                 2, 6, 3, 5, 1, 1, 3, 3, 4, 3, 2, 3, 3, 3, 4, 3};
    // The rows stand after the header (14), the ending (1), the counters (40),
    // the machine (2 and its 3 slots), the number (8), the random state (4)
    // and the count of rows (1).
    constexpr size_t kRows = 14 + 1 + 40 + 2 + 3 + 8 + 4 + 1;
    const std::string stored = test::read_file(kVersion1);
    ASSERT_EQ(static_cast<unsigned char>(stored[kRows - 1]), kalmir::kSteps1);
    auto with_rows = [&](int extra_at) {
        std::string b = stored.substr(0, stored.size() - 4);
        for (int i = 0; i < kalmir::kSteps1; ++i)
            b[kRows + i] = static_cast<char>(then[i] + (i == extra_at ? 1 : 0));
        return test::with_checksum(b);
    };
    kalmir::SavedStory back;
    ASSERT_STREQ(kalmir::unpack_save(with_rows(-1), &back), nullptr);
    for (int k = 0; k < kalmir::kSteps; ++k) EXPECT_LE(back.hints_seen[k], kalmir::hint_count(k));
    EXPECT_EQ(back.hints_seen[0], 3) << "the first call: all three read";
    for (int extra_at : {0, 8, 31})
        EXPECT_STREQ(kalmir::unpack_save(with_rows(extra_at), &back), "ma hodnoty mimo rozsahu")
            << "row " << extra_at;
}

struct KnownCrc {
    const char* label;
    std::string bytes;
    uint32_t crc;
};

const KnownCrc kKnownCrcs[] = {
    {"check", "123456789", 0xCBF43926u},
    {"nothing", "", 0x00000000u},
    {"one_zero_byte", std::string(1, '\0'), 0xD202EF8Du},
    {"fox", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
};

TEST(SaveFormat, ChecksumGivesTheKnownAnswers) {
    for (const KnownCrc& k : kKnownCrcs) {
        EXPECT_EQ(
            kalmir::crc32(reinterpret_cast<const unsigned char*>(k.bytes.data()), k.bytes.size()),
            k.crc)
            << k.label;
    }
}

}  // namespace

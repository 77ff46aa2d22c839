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

#include "extras/notebook.h"
#include "extras/save_format.h"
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
    std::vector<int> want(kalmir::kSteps, 0);
    want[0] = 3;
    want[1] = 1;
    want[2] = 2;
    want[20] = 1;
    EXPECT_EQ(hints, want);
    ASSERT_EQ(u.notebook.size(), 2u);
    EXPECT_EQ(u.notebook[0].place, "Informacie");
    EXPECT_EQ(u.notebook[0].text, " RUPERT SLADE\n\r   - telefon 812-224");
    EXPECT_EQ(u.notebook[1].place, "Banka");
    EXPECT_EQ(u.notebook[1].text, "\n\n\r Na tomto konte je 1.000.000 $");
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

/*
 * The checksum appended (see checksum.h), with kalmir::crc32.
 */
#include "tests/support/checksum.h"

#include <cstdint>

#include "extras/save_format.h"

namespace test {

std::string with_checksum(std::string bytes) {
    const uint32_t c =
        kalmir::crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return bytes;
}

}  // namespace test

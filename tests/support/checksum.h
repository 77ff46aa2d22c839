/*
 * The saved story's checksum for the tests that make saves by hand: the
 * game's own CRC-32 (extras/save_format.h), appended as a save ends with it.
 */
#pragma once

#include <string>

namespace test {

// `bytes` followed by their CRC-32, four bytes little-endian: a save whose
// checksum is right for what stands before it.
std::string with_checksum(std::string bytes);

}  // namespace test

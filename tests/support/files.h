/*
 * Whole files for the tests: read in one piece, written in one piece, bytes
 * as they are (no line ends changed).
 */
#pragma once

#include <string>

namespace test {

// The whole file at `path`, or "" when there is none.
std::string read_file(const std::string& path);
// Writes `bytes` as the whole file at `path`; false when it cannot.
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace test

/*
 * Whole files (see files.h), through the standard streams in binary mode.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>

namespace test {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

}  // namespace test

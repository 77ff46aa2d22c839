/*
 * One game in this process (see in_process.h): the fresh start before it
 * and after it is reset_game()'s, which the game itself never calls.
 */
#include "tests/support/in_process.h"

#include "console/console.h"
#include "tests/support/reset.h"

namespace test {

void add_codes(con::VirtualBackend& vb, const std::vector<int>& codes) {
    for (int k : codes) {
        if (k >= 256) {
            vb.add_key(0);
            vb.add_key(k - 256);
        } else {
            vb.add_key(k);
        }
    }
}

InProcess::InProcess(con::VirtualBackend& vb, bool (*hook)(int scan)) : vb_(vb) {
    kalmir::reset_game();
    con::set_backend(&vb_);
    con::set_key_hook(hook);
}

InProcess::~InProcess() {
    con::set_key_hook(nullptr);
    con::set_backend(nullptr);
    kalmir::reset_game();
}

bool InProcess::keys(const std::string& script, std::string* err) {
    return con::parse_keys(script, vb_, err);
}

}  // namespace test

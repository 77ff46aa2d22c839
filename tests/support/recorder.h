/*
 * A virtual backend for the tests that keeps every screen it was shown,
 * so that a test can look at the screen as it stood at each wait.
 */
#pragma once

#include <vector>

#include "console/virtual.h"

namespace test {

// The virtual backend, keeping every screen it was shown.
class Recorder : public con::VirtualBackend {
   public:
    void present(const con::Screen& s) override {
        shown.push_back(s);
        VirtualBackend::present(s);
    }
    std::vector<con::Screen> shown;
};

}  // namespace test

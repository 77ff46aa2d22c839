/*
 * The command line's words, for every table of options (run.h): how an
 * argument names an option and where its value is, how an option stands in
 * the usage, the program that runs (its names for every message), and the
 * one way a refused start ends the program. The tables themselves belong to
 * their owners: the console's own in run.cpp, a program's in the program.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/run.h"
#ifdef __EMSCRIPTEN__
#include "console/browser.h"
#endif

namespace con {

namespace {

const Program* program = nullptr;  // the one that runs

// The column where the help of an option begins in the usage.
constexpr std::size_t kHelpColumn = 18;

// Ends the program with status 2 after `text` on standard error, which the
// page shows as well in the browser.
[[noreturn]] void refuse_with(const std::string& text) {
    std::fputs(text.c_str(), stderr);
#ifdef __EMSCRIPTEN__
    show_refusal(text);
#endif
    std::exit(2);
}

}  // namespace

const Program* running_program() { return program; }

void set_program(const Program& p) { program = &p; }

const char* program_name() { return program && program->name ? program->name : "program"; }

const char* program_folder() { return program && program->folder ? program->folder : "program"; }

void refuse(const std::string& msg) {
    refuse_with(std::string(program_name()) + ": " + msg + "\n");
}

void bad_option(const std::string& msg) {
    const std::string name = program_name();
    refuse_with(name + ": " + msg + "\nTry '" + name + " --help'.\n");
}

int match_option(int argc, char** argv, int i, const char* name, bool takes_value,
                 std::string* value) {
    const char* a = argv[i];
    const std::size_t n = std::strlen(name);
    if (std::strncmp(a, name, n) != 0) return 0;
    if (a[n] == '\0') {
        if (!takes_value) return 1;
        if (i + 1 >= argc) bad_option(std::string(name) + " needs a value");
        *value = argv[i + 1];
        return 2;
    }
    if (a[n] != '=') return 0;
    if (!takes_value) bad_option(std::string(name) + " takes no value");
    *value = a + n + 1;
    return 1;
}

bool whole_number(const std::string& v, int lo, int hi, int* n) {
    long got = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        if (got <= hi) got = got * 10 + (c - '0');  // past hi it stays past hi
    }
    if (v.empty() || got < lo || got > hi) return false;
    *n = static_cast<int>(got);
    return true;
}

std::string usage_line(const char* name, const char* value, const char* help) {
    std::string left = std::string("  ") + name;
    if (value) left += std::string(" ") + value;
    left += left.size() < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : "  ";
    return left + help + "\n";
}

}  // namespace con

/*
 * The original game linked alone: game/, the window library and the
 * console, and in place of extras/ this file's stub of the seam
 * (game/seam.h), which does what the original did at each place where the
 * seam is called, as --classic does, and notes every call. That the program
 * links at all shows that game/ needs nothing of the additions but the
 * seam; the cases play the original in this process on the virtual backend
 * and see it call the seam where the additions meet it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/virtual.h"
#include "game/kalmir.h"
#include "game/seam.h"

namespace {

// Every call the game made of the seam, in order: the function's name and,
// for the notebook's, the place.
std::vector<std::string> calls;

}  // namespace

namespace kalmir {

bool classic() { return true; }
const char* translate(const char* msgid) { return msgid; }
bool is_yes(int a) { return a == 'a'; }
bool menu_key(int a, int i) { return i >= 0 && i < 3 && a == "tzo"[i]; }
int note(const char* place, const char*) {
    calls.push_back(std::string("note ") + place);
    return 0;
}
int note_reply(const char* place) {
    calls.push_back(std::string("note_reply ") + place);
    return 0;
}
int note_window(const char* place) {
    calls.push_back(std::string("note_window ") + place);
    return 0;
}
int question(bool waits) {
    calls.push_back(waits ? "question" : "answered");
    return 0;
}
int clear_for_reply() { return 0; }
int offer_saved_story() {
    calls.push_back("offer_saved_story");
    return 0;
}
int save_point() {
    calls.push_back("save_point");
    return 0;
}

}  // namespace kalmir

namespace {

// Plays the original from its start with `keys` until it waits for a key
// the script does not have; false when the keys cannot be read.
bool play(const std::string& keys) {
    calls.clear();
    con::VirtualBackend vb;
    std::string err;
    if (!con::parse_keys(keys, vb, &err)) return false;
    con::set_backend(&vb);
    try {
        kalmir::main();
    } catch (const con::NoMoreKeys&) {
    }
    con::set_backend(nullptr);
    return true;
}

// The introduction, then the menu: the saved story is offered once between
// them, and every menu wait is a save point.
TEST(GameAlone, OffersTheSavedStoryOnceAndSavesAtEveryMenuWait) {
    ASSERT_TRUE(play(" xx"));
    EXPECT_EQ(calls, (std::vector<std::string>{"offer_saved_story", "save_point", "save_point",
                                               "save_point"}));
}

// Directory assistance says when its question waits and when it was
// answered, then its reply goes to the notebook under the desk's name.
TEST(GameAlone, NotesTheReplyOfDirectoryAssistance) {
    ASSERT_TRUE(play(" t111111rupert slade<Enter>"));
    EXPECT_EQ(calls, (std::vector<std::string>{"offer_saved_story", "save_point", "question",
                                               "answered", "note_reply Informacie"}));
}

}  // namespace

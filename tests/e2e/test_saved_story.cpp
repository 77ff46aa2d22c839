/*
 * The saved story in one process: a state is saved into a folder of its own,
 * the game's state is put back to a fresh start, and the next start
 * (load_save before the screen, offer_saved_story after the introduction)
 * reads it back, on the virtual backend with scripted keys.
 *
 * Three tables: states that must come back exactly as they were saved; bad
 * saves, each of which must be told in one pop-up, moved aside as save.bad and
 * give a new story; folders where nothing can be saved, which must be told
 * once and never again. And a kill at every step of a write, which must leave
 * the old save or the new one whole.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/run.h"
#include "console/store.h"
#include "console/test_hooks.h"
#include "game/kalmir.h"
#include "extras/story.h"
#include "extras/start.h"
#include "tests/support/largest_save.h"
#include "tests/support/checksum.h"
#include "tests/support/files.h"
#include "tests/support/in_process.h"
#include "tests/support/reset.h"
#include "extras/hints.h"
#include "extras/notebook.h"
#include "extras/options.h"
#include "extras/save.h"
#include "extras/test_hooks.h"
#include "tests/support/cells.h"
#include "tests/support/recorder.h"

namespace {

// The whole file at `p`, or "" when there is none.
std::string contents(const std::string& p) { return test::read_file(p); }

// Writes `b` as the whole file at `p`.
void write_save_file(const std::string& p, const std::string& b) {
    if (!test::write_file(p, b)) ADD_FAILURE() << "cannot write " << p;
}

bool exists_at(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// A story in the middle: RUPERT heard, two messages waiting, a number
// dialled, the random source moved on, two notebook entries.
void mid_story() {
    kalmir::sprava[kalmir::kInformCalls] = 3;
    kalmir::sprava[kalmir::kRupertReport] = 2;
    kalmir::sprava[kalmir::kMilanReminder] = 2;
    kalmir::sprava[kalmir::kRosaAsked] = 2;
    kalmir::nahraj(3);
    kalmir::nahraj(24);
    std::memcpy(kalmir::cislo, "243-815", 8);
    con::set_rand_state(0xDEADBEEF);
    kalmir::note("Informacie", "ROSA NELL\n\r   - telefon 215-825");
    kalmir::note("Odkaz", kalmir::texty[kalmir::kMilansPassword]);
}

// The story as the game's own variables hold it, read without take_story:
// the counters, the answering machine, the number, the random source, the
// hints read and the notebook.
std::string game_state() {
    std::ostringstream s;
    for (short v : kalmir::sprava) s << v << ' ';
    s << "| " << kalmir::odkaz << " messages:";
    for (int i = 1; i <= kalmir::odkaz; ++i) s << " [" << kalmir::textodk[i] << "]";
    s << " | number " << std::string(kalmir::cislo, sizeof kalmir::cislo).c_str();
    s << " | random " << con::rand_state() << " | hints";
    for (unsigned char h : kalmir::hints_seen) s << ' ' << static_cast<int>(h);
    for (const kalmir::Entry& z : kalmir::notebook) s << " | " << z.place << ": " << z.text;
    return s.str();
}

// A full answering machine: the ministry's note again and again, then clues.
void machine_full() {
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::sprava[kalmir::kRosaAsked] = 2;
    for (int i = 0; i < 7; ++i) kalmir::nahraj(14);
    kalmir::nahraj(24);
    kalmir::nahraj(0);
    con::set_rand_state(12345);
}

class Save : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string t = (std::filesystem::temp_directory_path() / "kalmir-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(&t[0]), nullptr);
        dir_ = t;
        save_file_ = dir_ + "/save";
        kalmir::GameOptions o;
        o.save = save_file_;
        kalmir::set_game_options(o);
        kalmir::reset_game();
        kalmir::notebook.clear();
        kalmir::forget_save();
    }
    void TearDown() override {
        kalmir::forget_save();
        game_.reset();
        con::set_backend(nullptr);
        kalmir::set_game_options(kalmir::GameOptions{});
        kalmir::reset_game();
        kalmir::notebook.clear();
        std::string cmd = "chmod -R u+rwx '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot clean " << dir_;
    }

    // The state as a save holds it.
    std::string story_now() {
        kalmir::SavedStory u;
        EXPECT_TRUE(kalmir::take_story(&u));
        return kalmir::pack_save(u);
    }

    // A new start of the program with the keys after the introduction:
    // load_save, then offer_saved_story; every screen it showed is kept.
    void start(const std::string& keys) {
        game_.reset();
        rec_ = std::make_unique<test::Recorder>();
        game_ = std::make_unique<test::InProcess>(*rec_, nullptr);
        kalmir::load_save();
        for (char k : keys) rec_->add_key(static_cast<unsigned char>(k));
        if (!game_->play(kalmir::offer_saved_story))
            ADD_FAILURE() << "the start waited for more keys than " << keys;
    }

    // The rows of the pop-up that opens on row 6, in a screen shown: each
    // row's text between the frame's sides, without the blanks around it.
    static std::vector<std::string> rows_of(const con::Screen& s) {
        std::vector<std::string> r;
        const std::string top = test::whole_row(s, 6);
        const size_t a = top.find('\xBA'), b = top.rfind('\xBA');
        if (a == std::string::npos || a == b) return r;
        for (int y = 6; y <= con::kRows; ++y) {
            std::string t = test::whole_row(s, y);
            if (t.size() <= b || t[a] != '\xBA' || t[b] != '\xBA') break;
            t = t.substr(a + 1, b - a - 1);
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            r.push_back(t);
        }
        return r;
    }

    // The rows of the first pop-up that the last start showed.
    std::vector<std::string> first_popup() {
        for (const con::Screen& s : rec_->shown) {
            std::vector<std::string> r = rows_of(s);
            if (!r.empty()) return r;
        }
        return {};
    }

    // The texts of the pop-ups on row 6 of the screens shown, in order, the
    // rows of each joined by a blank.
    std::vector<std::string> told_rows() {
        std::vector<std::string> r;
        for (const con::Screen& s : rec_->shown) {
            const std::vector<std::string> rows = rows_of(s);
            if (rows.empty()) continue;
            std::string t;
            for (const std::string& x : rows) t += (t.empty() ? "" : " ") + x;
            if (r.empty() || r.back() != t) r.push_back(t);
        }
        return r;
    }

    std::string dir_, save_file_;
    std::unique_ptr<test::Recorder> rec_;
    std::unique_ptr<test::InProcess> game_;  // the last start's, which rec_ presents
};

// ---------------------------------------------------------------------------
// States that come back.

struct State {
    const char* label;
    std::function<void()> prepare;
    int ending;
    const char* question;
};

// Names the case by its label where a failure prints it.
void PrintTo(const State& c, std::ostream* os) { *os << c.label; }

class SaveState : public Save, public ::testing::WithParamInterface<State> {};

TEST_P(SaveState, ComesBackExactlyAfterTheQuestion) {
    GetParam().prepare();
    const std::string game_before = game_state();
    kalmir::SavedStory u;
    ASSERT_TRUE(kalmir::take_story(&u));
    u.ending = GetParam().ending;
    write_save_file(save_file_, kalmir::pack_save(u));
    u.ending = 0;
    const std::string was = kalmir::pack_save(u);

    start("xa");  // a key that is no answer, then "a"
    EXPECT_EQ(story_now(), was);
    EXPECT_EQ(game_state(), game_before) << "the game's own variables, read without take_story";
    EXPECT_EQ(told_rows(), std::vector<std::string>{GetParam().question});
    EXPECT_EQ(std::memcmp(kalmir::textodk[0], std::string(501, '\0').data(), 501), 0);
    // Nothing changed since: the menu's wait writes nothing.
    const std::string earlier = contents(save_file_);
    kalmir::save_point();
    EXPECT_EQ(contents(save_file_), earlier);
}

const char kGoOnQuestion[] = "Pokracovat v ulozenej hre ? (a/n)";
const char kReturnQuestion[] = "Vratit sa pred koniec hry ? (a/n)";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveState,
    ::testing::Values(State{"fresh", [] {}, 0, kGoOnQuestion},
                      State{"mid_story", mid_story, 0, kGoOnQuestion},
                      State{"hints_read",
                            [] {
                                mid_story();
                                kalmir::hints_seen[0] = 1;
                            },
                            0, kGoOnQuestion},
                      State{"full_machine", machine_full, 0, kGoOnQuestion},
                      State{"before_the_winning_end", mid_story, 1, kReturnQuestion},
                      State{"before_the_other_end", machine_full, 2, kReturnQuestion}),
    [](const auto& i) { return std::string(i.param.label); });

TEST_F(Save, NewStoryKeepsTheOldAsPreviousUntilItsFirstSave) {
    mid_story();
    const std::string older_blob = story_now();
    write_save_file(save_file_, older_blob);
    start("n");
    EXPECT_EQ(kalmir::sprava[kalmir::kInformCalls], 0) << "a new story";
    EXPECT_FALSE(exists_at(save_file_));
    EXPECT_EQ(contents(save_file_ + ".previous"), older_blob);
    kalmir::save_point();  // nothing changed: no save, the old one stays
    EXPECT_TRUE(exists_at(save_file_ + ".previous"));
    // Quit now, and the next start offers the old story again.
    kalmir::forget_save();
    start("a");
    EXPECT_EQ(story_now(), older_blob);
    // A new story again, changed and saved: the old one is gone.
    kalmir::forget_save();
    start("n");
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    EXPECT_EQ(contents(save_file_), story_now());
    EXPECT_FALSE(exists_at(save_file_ + ".previous"));
}

TEST_F(Save, ContinueAndNewAnswerTheQuestionBeforeItIsAsked) {
    mid_story();
    const std::string older_blob = story_now();
    for (bool go_on : {true, false}) {
        write_save_file(save_file_, older_blob);
        kalmir::GameOptions o = kalmir::game_options();
        o.resume = go_on;
        o.fresh = !go_on;
        kalmir::set_game_options(o);
        kalmir::forget_save();
        start("");
        EXPECT_TRUE(told_rows().empty()) << "no question asked";
        EXPECT_EQ(story_now() == older_blob, go_on);
    }
}

TEST_F(Save, AnEndingMarksTheSaveOfTheLastMenu) {
    start("");
    mid_story();
    kalmir::save_point();
    const std::string menu = contents(save_file_);
    kalmir::sprava[kalmir::kKipsLetter] = 1;  // the bank call: the state moves on, then ends
    kalmir::koniec = 2;
    kalmir::save_ending();
    kalmir::SavedStory u;
    ASSERT_EQ(kalmir::unpack_save(contents(save_file_), &u), nullptr);
    EXPECT_EQ(u.ending, 2);
    u.ending = 0;
    EXPECT_EQ(kalmir::pack_save(u), menu);
}

// ---------------------------------------------------------------------------
// Bad saves.

// A save of the mid-story state with one change made to its fields.
std::string with_fault(const std::function<void(kalmir::SavedStory*)>& change) {
    kalmir::reset_game();
    mid_story();
    kalmir::SavedStory u;
    kalmir::take_story(&u);
    change(&u);
    kalmir::reset_game();
    kalmir::notebook.clear();
    return kalmir::pack_save(u);
}

// A valid save with its checksum made again after `change` changed its bytes.
std::string with_sum(const std::function<void(std::string*)>& change) {
    std::string b = with_fault([](kalmir::SavedStory*) {});
    b.resize(b.size() - 4);
    change(&b);
    return test::with_checksum(b);
}

struct BadSave {
    const char* label;
    std::function<void(const std::string& save_file)> make;
    const char* reason;
};

// Names the case by its label where a failure prints it.
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.label; }

class SaveBad : public Save, public ::testing::WithParamInterface<BadSave> {
   protected:
    void bad_save_case();
};

// Runs `body` as it is; when the caller is root, who reads every file, in a
// child process with the rights of an unprivileged user who owns folder
// `dir`, and the child's failures fail the test.
void as_unprivileged(const std::string& dir, const std::function<void()>& body) {
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const bool ok = ::chown(dir.c_str(), kNobody, kNobody) == 0 &&
                        ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                        ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
        if (ok) body();
        if (!ok) std::printf("cannot become user %u\n", static_cast<unsigned>(kNobody));
        std::fflush(stdout);
        std::_Exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << "the case failed as user " << kNobody << " (wait status " << st << ")";
}

TEST_P(SaveBad, IsToldMovedAsideAndANewStoryBegins) {
    if (std::strcmp(GetParam().label, "unreadable") == 0)
        return as_unprivileged(dir_, [this] { bad_save_case(); });
    bad_save_case();
}

// The case's bad save, then the start that finds it and the one after.
void SaveBad::bad_save_case() {
    GetParam().make(save_file_);
    struct stat earlier;
    ASSERT_EQ(::lstat(save_file_.c_str(), &earlier), 0);
    start(" ");
    EXPECT_EQ(told_rows(),
              std::vector<std::string>{std::string("Subor save ") + GetParam().reason +
                                       " (odlozeny ako save.bad): hra zacina od zaciatku."});
    EXPECT_FALSE(exists_at(save_file_));
    struct stat hi;
    ASSERT_EQ(::lstat((save_file_ + ".bad").c_str(), &hi), 0);
    EXPECT_EQ(hi.st_ino, earlier.st_ino) << "the very thing moved aside";
    EXPECT_EQ(kalmir::sprava[kalmir::kRupertReport], 1);
    EXPECT_EQ(kalmir::odkaz, 0);
    // The new story saves in its place, and a second bad one never takes
    // the place of the first.
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    EXPECT_EQ(contents(save_file_), story_now());
    write_save_file(save_file_, "x");
    kalmir::forget_save();
    start(" ");
    EXPECT_TRUE(exists_at(save_file_ + ".bad")) << "the first one kept";
    EXPECT_EQ(contents(save_file_ + ".bad.2"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveBad,
    ::testing::Values(
        BadSave{"truncated",
                [](const std::string& f) {
                    std::string b = with_fault([](kalmir::SavedStory*) {});
                    write_save_file(f, b.substr(0, b.size() / 2));
                },
                "je skrateny"},
        BadSave{"checksum",
                [](const std::string& f) {
                    std::string b = with_fault([](kalmir::SavedStory*) {});
                    b[20] ^= 1;
                    write_save_file(f, b);
                },
                "ma chybny kontrolny sucet"},
        BadSave{"newer_format",
                [](const std::string& f) {
                    write_save_file(f, with_sum([](std::string* b) {
                                        (*b)[8] = static_cast<char>(kalmir::kSaveVersion + 1);
                                    }));
                },
                "je z novsej verzie hry"},
        BadSave{"not_a_save", [](const std::string& f) { write_save_file(f, "RUPERT = 5\n"); },
                "nie je ulozena hra"},
        BadSave{"empty", [](const std::string& f) { write_save_file(f, ""); },
                "nie je ulozena hra"},
        BadSave{"trailing_bytes",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory*) {}) + "x");
                },
                "ma bajty navyse"},
        BadSave{"counter_out_of_range",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory* u) {
                                        u->sprava[kalmir::kRupertReport] = 3;
                                    }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"negative_counter",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory* u) {
                                        u->sprava[kalmir::kInformCalls] = -1;
                                    }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"ten_messages",
                [](const std::string& f) {
                    // Nine times the ministry's note, which may wait again and
                    // again, and a tenth: every slot valid, only the count not.
                    write_save_file(f, with_sum([](std::string* b) {
                                        (*b)[14 + 41] = 10;
                                        b->replace(14 + 43, 2, std::string(10, '\x0e'));
                                        const size_t body = b->size() - 14;
                                        for (int i = 0; i < 4; ++i)
                                            (*b)[10 + i] =
                                                static_cast<char>((body >> (8 * i)) & 0xFF);
                                    }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"a_text_never_recorded",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory* u) { u->slots[1] = 1; }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"a_clue_waiting_twice",
                [](const std::string& f) {
                    write_save_file(
                        f, with_fault([](kalmir::SavedStory* u) { u->slots[2] = u->slots[1]; }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"a_hint_never_written",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory* u) {
                                        u->hints_seen[kalmir::kSteps - 1] = 200;
                                    }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"bad_number",
                [](const std::string& f) {
                    write_save_file(f,
                                    with_fault([](kalmir::SavedStory* u) { u->cislo[3] = '5'; }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"bad_ending_mark",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory* u) { u->ending = 3; }));
                },
                "ma hodnoty mimo rozsahu"},
        BadSave{"directory", [](const std::string& f) { ::mkdir(f.c_str(), 0700); },
                "je priecinok"},
        BadSave{"symbolic_link",
                [](const std::string& f) {
                    write_save_file(f + ".real", with_fault([](kalmir::SavedStory*) {}));
                    if (::symlink((f + ".real").c_str(), f.c_str()) != 0)
                        ADD_FAILURE() << "symlink";
                },
                "je symbolicky odkaz"},
        BadSave{"pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); },
                "nie je obycajny subor"},
        BadSave{"unreadable",
                [](const std::string& f) {
                    write_save_file(f, with_fault([](kalmir::SavedStory*) {}));
                    ::chmod(f.c_str(), 0);
                },
                "sa neda citat"}),
    [](const auto& i) { return std::string(i.param.label); });

// ---------------------------------------------------------------------------
// Nowhere to save.

struct Nowhere {
    const char* label;
    std::function<void(Save* t, const std::string& dir)> make;
    const char* sprava;
};

// Names the case by its label where a failure prints it.
void PrintTo(const Nowhere& c, std::ostream* os) { *os << c.label; }

class SaveNowhere : public Save, public ::testing::WithParamInterface<Nowhere> {};

TEST_P(SaveNowhere, IsToldOnceAndThePlayGoesOn) {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string old_xdg = xdg ? xdg : "", old_home = home ? home : "";
    GetParam().make(this, dir_);
    start(" ");
    EXPECT_EQ(told_rows(), std::vector<std::string>{GetParam().sprava});
    for (int i = 1; i <= 3; ++i) {
        kalmir::sprava[kalmir::kInformCalls] = static_cast<short>(i);
        kalmir::save_point();  // would ask for a key if it told again
    }
    EXPECT_EQ(rec_->keys_left(), 0u);
    EXPECT_FALSE(exists_at(dir_ + "/save"));
    if (xdg)
        ::setenv("XDG_STATE_HOME", old_xdg.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    if (home) ::setenv("HOME", old_home.c_str(), 1);
}

// Options for the default place under XDG_STATE_HOME.
void options_as_given() { kalmir::set_game_options(kalmir::GameOptions{}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNowhere,
    ::testing::Values(Nowhere{"folder_under_a_file",
                              [](Save*, const std::string& d) {
                                  write_save_file(d + "/file", "");
                                  ::setenv("XDG_STATE_HOME", (d + "/file").c_str(), 1);
                                  options_as_given();
                              },
                              "Do priecinka sa neda zapisovat: hra sa nebude ukladat."},
                      Nowhere{"no_home",
                              [](Save*, const std::string&) {
                                  ::unsetenv("XDG_STATE_HOME");
                                  ::unsetenv("HOME");
                                  options_as_given();
                              },
                              "Nie je kam ukladat (chyba HOME): hra sa nebude ukladat."},
                      Nowhere{
                          "another_game_on_it",
                          [](Save*, const std::string& d) {
                              int fd = ::open((d + "/save.lock").c_str(), O_RDWR | O_CREAT, 0600);
                              ::flock(fd, LOCK_EX);  // held, open, till the process ends
                          },
                          "Ulozenu hru prave pouziva ina spustena hra: tato sa nebude ukladat."}),
    [](const auto& i) { return std::string(i.param.label); });

TEST_F(Save, TheDefaultPlaceIsMadeWithItsModes) {
    ::setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    kalmir::set_game_options(kalmir::GameOptions{});
    start("");
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    struct stat d, f;
    ASSERT_EQ(::stat((dir_ + "/state/kalmir").c_str(), &d), 0);
    ASSERT_EQ(::stat((dir_ + "/state/kalmir/save").c_str(), &f), 0);
    EXPECT_EQ(d.st_mode & 0777, 0700u);
    EXPECT_EQ(f.st_mode & 0777, 0600u);
    ::unsetenv("XDG_STATE_HOME");
}

TEST_F(Save, AWriteThatFailsIsToldOnceAndNeverTriedAgain) {
    start("");
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    ASSERT_TRUE(exists_at(save_file_));
    // The folder goes away under the game: the next write cannot be made.
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    rec_->add_key(' ');
    kalmir::sprava[kalmir::kInformCalls] = 2;
    kalmir::save_point();
    EXPECT_EQ(rec_->keys_left(), 0u) << "told, with a key to read it";
    EXPECT_EQ(told_rows().back(), "Do priecinka sa neda zapisovat: hra sa nebude ukladat.")
        << "what failed: the folder, not the disk";
    ::mkdir(dir_.c_str(), 0700);
    kalmir::sprava[kalmir::kInformCalls] = 3;
    kalmir::save_point();  // would wait for a key if it told again
    EXPECT_FALSE(exists_at(save_file_)) << "no more tries";
}

// ---------------------------------------------------------------------------
// A kill during a write.

class SaveKill : public Save, public ::testing::WithParamInterface<int> {};

TEST_P(SaveKill, LeavesTheOldSaveOrTheNewOneWhole) {
    const int step = GetParam();
    std::string older_blob(300, 'o'), newer(5000, 'n');
    pid_t pid = ::fork();
    if (pid == 0) {
        if (con::store_open("save", save_file_) != con::StoreOpen::ready) ::_exit(3);
        if (!con::store_write(older_blob)) ::_exit(4);
        con::store_kill_at(step);
        con::store_write(newer);
        ::_exit(5);  // the kill did not come
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "status " << st;
    EXPECT_EQ(contents(save_file_), step < 5 ? older_blob : newer);
    ASSERT_EQ(con::store_open("save", save_file_), con::StoreOpen::ready)
        << "the lock died with it";
    std::string b;
    EXPECT_EQ(con::store_read("", &b), con::StoreRead::blob);
    con::store_close();
    // The next open clears what the killed write left, and nothing else.
    std::string left;
    DIR* d = ::opendir(dir_.c_str());
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (e->d_name[0] != '.') left += std::string(e->d_name) + " ";
    if (d) ::closedir(d);
    EXPECT_EQ(left.size(), std::string("save save.lock ").size()) << left;
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveKill, ::testing::Range(1, 7));

// ---------------------------------------------------------------------------
// The calls of a write, in their order: fsync and rename stand in front of
// the C library's (as bench/writes.cpp stands in front of write), note each
// call on a line of their own to a file while a test asks them to, and hand
// it on; fsync can be made to fail as a full disk fails. A kill cannot show
// a flush that is missing; the order of the calls does.

int calls_fd = -1;    // where the calls are noted; -1 nowhere
int fsync_error = 0;  // the errno of an fsync made to fail; 0 none

// Makes fsync fail with `e` (0: flush again).
void write_calls_fsync_error(int e) { fsync_error = e; }

// The path that `fd` is open on.
std::string path_of(int fd) {
    char l[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), l, sizeof l);
    return n > 0 ? std::string(l, static_cast<size_t>(n)) : "?";
}

// Notes one call.
void note_call(const std::string& line) {
    if (calls_fd < 0) return;
    const std::string l = line + "\n";
    if (::write(calls_fd, l.data(), l.size()) < 0) calls_fd = -1;
}

// The calls noted in file `p`, one a line.
std::vector<std::string> calls_in(const std::string& p) {
    std::vector<std::string> r;
    std::istringstream in(contents(p));
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

// Where the flushes of a write to the save `save` in folder `dir` stand
// among `calls`: "" when each rename onto the save comes after a flush of the
// file it renames and is followed by a flush of the folder; else what is
// missing. `renamed` tells whether the write got as far as its rename.
std::string flush_order(const std::vector<std::string>& calls, const std::string& dir,
                        const std::string& save, bool* renamed) {
    *renamed = false;
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string prefix = "rename " + save + ".tmp-";
        if (calls[i].rfind(prefix, 0) != 0 ||
            calls[i].substr(calls[i].size() - save.size() - 1) != " " + save)
            continue;
        *renamed = true;
        const std::string tmp = calls[i].substr(7, calls[i].size() - 7 - save.size() - 1);
        bool before = false, after = false;
        for (size_t j = 0; j < i; ++j) before = before || calls[j] == "fsync " + tmp;
        for (size_t j = i + 1; j < calls.size(); ++j) after = after || calls[j] == "fsync " + dir;
        if (!before) return "no flush of " + tmp + " before its rename";
        if (!after) return "no flush of the folder after the rename";
    }
    return "";
}

TEST_F(Save, AWriteIsFlushedBeforeItsRenameAndTheFolderAfter) {
    const std::string log = dir_ + ".calls";
    calls_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    start("");
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    ::close(calls_fd);
    calls_fd = -1;
    bool renamed = false;
    const std::vector<std::string> calls = calls_in(log);
    std::remove(log.c_str());
    EXPECT_EQ(flush_order(calls, dir_, save_file_, &renamed), "");
    EXPECT_TRUE(renamed) << "the save was written by a rename";
}

// The kill at each step, once more: what the step's name says was done
// (4 flushed, 5 renamed, 6 folder flushed) had been done when it came.
TEST_P(SaveKill, HadFlushedWhatItsStepSays) {
    const int step = GetParam();
    const std::string log = dir_ + ".calls";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (con::store_open("save", save_file_) != con::StoreOpen::ready) ::_exit(3);
        calls_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        con::store_kill_at(step);
        con::store_write(std::string(5000, 'n'));
        ::_exit(5);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "status " << st;
    const std::vector<std::string> calls = calls_in(log);
    std::remove(log.c_str());
    bool flushed = false;
    for (const std::string& c : calls)
        flushed = flushed || (c.rfind("fsync " + save_file_ + ".tmp-", 0) == 0);
    EXPECT_EQ(flushed, step >= 4) << "the temporary file flushed by step 4";
    bool renamed = false;
    const std::string order = flush_order(calls, dir_, save_file_, &renamed);
    EXPECT_EQ(renamed, step >= 5);
    if (step == 6) {
        EXPECT_EQ(order, "");
    }
}

// ---------------------------------------------------------------------------
// The limits, save.previous, the messages of what failed, the question's F2.

TEST_F(Save, TheLargestSaveTheWriterMakesIsReadBack) {
    const kalmir::SavedStory largest_name = kalmir::largest_story();
    start("");
    kalmir::put_story(largest_name);
    kalmir::save_point();
    const std::string b = contents(save_file_);
    EXPECT_EQ(b.size(), con::kStoreMax) << "as large as a save can be";
    kalmir::forget_save();
    start("a");
    EXPECT_EQ(told_rows(), std::vector<std::string>{kGoOnQuestion}) << "read, not moved aside";
    EXPECT_EQ(story_now(), b);
    // One entry more than it holds: the writer keeps the newest, and its
    // save is still read back whole.
    kalmir::SavedStory more = largest_name;
    more.notebook.push_back({"Rosa Nell", "970"});
    kalmir::put_story(more);
    kalmir::save_point();
    const std::string c = contents(save_file_);
    EXPECT_LE(c.size(), con::kStoreMax);
    kalmir::forget_save();
    start("a");
    EXPECT_EQ(told_rows(), std::vector<std::string>{kGoOnQuestion});
    ASSERT_FALSE(kalmir::notebook.empty());
    EXPECT_EQ(kalmir::notebook.back().text, "970") << "the newest entry kept";
    EXPECT_EQ(kalmir::notebook.front().text, largest_name.notebook[1].text) << "the oldest dropped";
}

TEST_F(Save, OnlyTheStoryDeclinedLastIsKeptAsPrevious) {
    const std::string older =
        with_fault([](kalmir::SavedStory* u) { u->sprava[kalmir::kInformCalls] = 7; });
    const std::string last_one =
        with_fault([](kalmir::SavedStory* u) { u->sprava[kalmir::kInformCalls] = 8; });
    write_save_file(save_file_ + ".previous", older);
    write_save_file(save_file_, last_one);
    start("n");
    EXPECT_EQ(contents(save_file_ + ".previous"), last_one) << "the one declined now";
    EXPECT_FALSE(exists_at(save_file_ + ".previous.2"));
    EXPECT_FALSE(exists_at(save_file_));
    kalmir::forget_save();
    start("a");
    EXPECT_EQ(story_now(), last_one) << "and it is the one offered again";
}

TEST_F(Save, AStoryResumedFromPreviousRemovesItWhenItIsSaved) {
    const std::string older_blob = with_fault([](kalmir::SavedStory*) {});
    // Resumed, then saved at a menu: save.previous goes.
    write_save_file(save_file_ + ".previous", older_blob);
    start("a");
    EXPECT_EQ(story_now(), older_blob);
    kalmir::sprava[kalmir::kInformCalls] = 9;
    kalmir::save_point();
    EXPECT_EQ(contents(save_file_), story_now());
    EXPECT_FALSE(exists_at(save_file_ + ".previous"));
    // Resumed, and the very next call ends the story: the ending's save
    // stands in its place too.
    std::remove(save_file_.c_str());
    write_save_file(save_file_ + ".previous", older_blob);
    kalmir::forget_save();
    start("a");
    kalmir::koniec = 1;
    kalmir::save_ending();
    EXPECT_TRUE(exists_at(save_file_));
    EXPECT_FALSE(exists_at(save_file_ + ".previous"));
}

TEST_F(Save, ABadSaveThatCannotBeMovedAsideIsNeverWrittenOver) {
    write_save_file(save_file_, "RUPERT = 5\n");
    write_save_file(save_file_ + ".bad", "");
    for (int n = 2; n <= 999; ++n) write_save_file(save_file_ + ".bad." + std::to_string(n), "");
    start(" ");
    EXPECT_EQ(told_rows(), std::vector<std::string>{"Subor save nie je ulozena hra a neda sa "
                                                    "odlozit: hra sa nebude ukladat."});
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    EXPECT_EQ(contents(save_file_), "RUPERT = 5\n") << "the player's file as it was";
}

// A bad save's line longer than a row goes on below, broken at a blank: the
// player reads "hra zacina", never "hra zac".
TEST_F(Save, ALineLongerThanARowBreaksAtABlank) {
    kalmir::GameOptions o;
    o.save = dir_ + "/mojpribeh";
    kalmir::set_game_options(o);
    write_save_file(o.save, "RUPERT = 5\n");
    start(" ");
    EXPECT_EQ(first_popup(),
              (std::vector<std::string>{
                  "Subor mojpribeh nie je ulozena hra (odlozeny ako mojpribeh.bad): hra",
                  "zacina od zaciatku."}));
}

// With the longest names that fit the folder: the longest beside which every
// file of the save fits (NAME.tmp-XXXXXX the longest), moved aside; and the
// longest beside which its lock still fits, whose NAME.bad is taken and
// NAME.bad.2 does not fit. The line takes as many rows as it needs, each
// within the pop-up, and a row ends inside a word only where the word (the
// file's name) is wider than a row.
TEST_F(Save, TheLongestFileNamesBreakOnlyWhereNoBlankIs) {
    const long longest = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 80) << "a folder that takes long names";
    const std::string n(static_cast<size_t>(longest) - std::strlen(".tmp-XXXXXX"), 'm');
    const std::string m(static_cast<size_t>(longest) - std::strlen(".lock"), 'm');
    struct Case {
        const char* label;
        std::string file_name, row;
    };
    const Case cases[] = {
        {"moved aside", n,
         "Subor " + n + " nie je ulozena hra (odlozeny ako " + n +
             ".bad): hra zacina od zaciatku."},
        {"too long to move aside", m,
         "Subor " + m + " nie je ulozena hra a neda sa odlozit: hra sa nebude ukladat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kalmir::forget_save();
        kalmir::GameOptions o;
        o.save = dir_ + "/" + c.file_name;
        kalmir::set_game_options(o);
        write_save_file(o.save, "RUPERT = 5\n");
        if (c.file_name == m) write_save_file(o.save + ".bad", "");
        start(" ");
        const std::vector<std::string> r = first_popup();
        ASSERT_GE(r.size(), 2u);
        // The rows, put together again at their breaks, are the whole line.
        std::string joined = r[0];
        for (size_t i = 1; i < r.size(); ++i) {
            const std::string& earlier = r[i - 1];
            EXPECT_LE(r[i].size(), 74u) << r[i];
            const bool inside_word =
                earlier.size() == 74 && earlier.back() == 'm' && r[i].front() == 'm';
            joined += (inside_word ? "" : " ") + r[i];
            // Broken at a blank only where the next word did not fit.
            const size_t word_end = std::min(r[i].find(' '), r[i].size());
            if (!inside_word) {
                EXPECT_GT(earlier.size() + 1 + word_end, 74u) << earlier << " | " << r[i];
            }
        }
        EXPECT_EQ(joined, c.row);
        std::remove((o.save + ".bad").c_str());
        std::remove(o.save.c_str());
    }
}

TEST_F(Save, ALockThatIsALinkIsToldAsSuch) {
    ASSERT_EQ(::symlink((dir_ + "/elsewhere").c_str(), (save_file_ + ".lock").c_str()), 0);
    start(" ");
    EXPECT_EQ(told_rows(), std::vector<std::string>{
                               "Subor save.lock je symbolicky odkaz: hra sa nebude ukladat."});
    EXPECT_FALSE(exists_at(dir_ + "/elsewhere")) << "never followed";
}

TEST_F(Save, AReadOnlyFolderIsToldAsSuchAtTheStart) {
    as_unprivileged(dir_, [this] {
        // The folder, read-only, holds its lock from an earlier game.
        write_save_file(save_file_ + ".lock", "");
        ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
        start(" ");
        const std::vector<std::string> told = told_rows();
        kalmir::sprava[kalmir::kInformCalls] = 1;
        kalmir::save_point();  // would wait for a key if it told again
        EXPECT_EQ(told, std::vector<std::string>{
                            "Do priecinka sa neda zapisovat: hra sa nebude ukladat."});
        EXPECT_EQ(told_rows(), told);
    });
}

// A read-only state folder still holds the story: it is offered after the
// one line that tells the folder cannot be written, played as saved, and
// never written, moved aside or told again; without its lock file too.
TEST_F(Save, AReadOnlyFolderOffersItsStoryAndPlaysItUnsaved) {
    for (const bool with_lock : {true, false}) {
        SCOPED_TRACE(with_lock ? "with the lock of an earlier game" : "without a lock file");
        mid_story();
        const std::string saved = story_now(), played = game_state();
        kalmir::reset_game();
        kalmir::notebook.clear();
        write_save_file(save_file_, saved);
        ::unlink((save_file_ + ".lock").c_str());
        if (with_lock) write_save_file(save_file_ + ".lock", "");
        as_unprivileged(dir_, [&] {
            ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
            start(" a");
            EXPECT_EQ(told_rows(), (std::vector<std::string>{
                                       "Do priecinka sa neda zapisovat: hra sa nebude ukladat.",
                                       "Pokracovat v ulozenej hre ? (a/n)"}));
            EXPECT_EQ(game_state(), played) << "the saved story goes on";
            kalmir::sprava[1] = 1;
            kalmir::save_point();  // would wait for a key if it told again
            EXPECT_EQ(rec_->keys_left(), 0u);
            EXPECT_EQ(contents(save_file_), saved) << "never written";
            EXPECT_FALSE(exists_at(save_file_ + ".bad"));
            ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
        });
        kalmir::reset_game();
        kalmir::notebook.clear();
        kalmir::forget_save();
    }
}

// A bad save in a read-only folder cannot be moved aside: one line tells
// that, and that nothing will be saved; the new story begins.
TEST_F(Save, ABadSaveInAReadOnlyFolderIsToldOnce) {
    write_save_file(save_file_, "sprava[1] = 5\n");
    as_unprivileged(dir_, [this] {
        ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
        start(" ");
        EXPECT_EQ(told_rows(), std::vector<std::string>{"Subor save nie je ulozena hra a neda "
                                                        "sa odlozit: hra sa nebude ukladat."});
        EXPECT_EQ(kalmir::sprava[1], 0) << "a new story";
        EXPECT_EQ(contents(save_file_), "sprava[1] = 5\n");
        ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
    });
}

TEST_F(Save, AFullDiskIsToldAsSuch) {
    start("");
    rec_->add_key(' ');
    write_calls_fsync_error(ENOSPC);
    kalmir::sprava[kalmir::kInformCalls] = 1;
    kalmir::save_point();
    write_calls_fsync_error(0);
    EXPECT_EQ(told_rows().back(),
              "Hru sa nepodarilo ulozit (plny disk ?): dalej sa uz nebude ukladat.");
    EXPECT_FALSE(exists_at(save_file_));
}

TEST_F(Save, F2AtTheQuestionShowsTheSavedNotebook) {
    mid_story();
    write_save_file(save_file_, story_now());
    for (int answer : {'a', 'n'}) {
        kalmir::reset_game();
        kalmir::load_save();
        rec_ = std::make_unique<test::Recorder>();
        rec_->add_key(0);
        rec_->add_key(60, -1, true);  // F2, both codes at once
        rec_->add_key(27);
        rec_->add_key(answer);
        con::set_backend(rec_.get());
        con::set_key_hook(kalmir::extra_key);
        kalmir::offer_saved_story();
        con::set_key_hook(nullptr);
        bool shown_rosa = false;
        for (const con::Screen& sc : rec_->shown)
            for (int y = 3; y <= 21; ++y)
                shown_rosa =
                    shown_rosa || test::whole_row(sc, y).find("ROSA NELL") != std::string::npos;
        EXPECT_TRUE(shown_rosa) << static_cast<char>(answer) << ": the saved story's entry shown";
        EXPECT_EQ(rec_->keys_left(), 0u);
        EXPECT_EQ(kalmir::notebook.size(), answer == 'a' ? 2u : 0u)
            << "the notebook of the story that goes on";
    }
}

// A range of a counter in a save: the least and the most it can be.
struct CounterRange {
    int counter;
    short lo, hi;
};

// Names the case by its label where a failure prints it.
void PrintTo(const CounterRange& c, std::ostream* os) { *os << "counter_" << c.counter; }

// The ranges of the twenty counters, as the story moves them.
const CounterRange kCounterRanges[] = {
    {0, 0, 0},      {1, 0, 32767}, {2, 1, 2},  {3, 0, 2},  {4, 1, 2},  {5, 0, 1},  {6, 0, 32767},
    {7, 0, 32767},  {8, 0, 1},     {9, 0, 1},  {10, 0, 1}, {11, 0, 0}, {12, 0, 2}, {13, 0, 2},
    {14, 0, 32767}, {15, 0, 2},    {16, 0, 2}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0},
};
static_assert(std::size(kCounterRanges) == std::size(kalmir::sprava), "one range per counter");

class SaveCounter : public ::testing::TestWithParam<CounterRange> {};

// Each bound is read, and one past it refused, never clamped.
TEST_P(SaveCounter, IsReadWithinItsRangeAndRefusedOnePastIt) {
    const CounterRange r = GetParam();
    for (int v : {r.lo - 1, static_cast<int>(r.lo), static_cast<int>(r.hi), r.hi + 1}) {
        if (v > 32767) continue;  // beyond what a counter can be
        kalmir::reset_game();
        kalmir::SavedStory u;
        ASSERT_TRUE(kalmir::take_story(&u));
        u.sprava[r.counter] = static_cast<short>(v);
        kalmir::SavedStory back;
        const char* why = kalmir::unpack_save(kalmir::pack_save(u), &back);
        const bool in = v >= r.lo && v <= r.hi;
        EXPECT_EQ(why == nullptr, in) << "counter " << r.counter << " = " << v;
        if (in && !why) {
            EXPECT_EQ(back.sprava[r.counter], v);
        }
    }
    kalmir::reset_game();
}

INSTANTIATE_TEST_SUITE_P(Counters, SaveCounter, ::testing::ValuesIn(kCounterRanges),
                         [](const auto& i) {
                             return "counter_" + std::to_string(i.param.counter);
                         });

}  // namespace

// The stand-ins (see write_calls above).
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    note_call("fsync " + path_of(fd));
    if (fsync_error) {
        errno = fsync_error;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    note_call(std::string("rename ") + from + " " + to);
    return real(from, to);
}

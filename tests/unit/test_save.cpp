/*
 * The saved story in one process: a state is saved into a folder of its own,
 * the game's state is put back to a fresh start, and the next start
 * (load_save before the screen, offer_saved_story after the introduction)
 * reads it back, on the virtual backend with scripted keys.
 *
 * Three tables: states that must come back exactly as they were saved; bad
 * saves, each of which must be told in one line, moved aside as save.bad and
 * give a new story; folders where nothing can be saved, which must be told
 * once and never again. And a kill at every step of a write, which must leave
 * the old save or the new one whole.
 */
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/run.h"
#include "console/store.h"
#include "game/kalmir.h"
#include "tests/support/reset.h"
#include "extras/options.h"
#include "extras/save.h"
#include "tests/unit/recorder.h"

namespace {

// The whole file at `p`, or "" when there is none.
std::string obsah(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void zapis_subor(const std::string& p, const std::string& b) {
    std::ofstream(p, std::ios::binary) << b;
}

bool je(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The text of screen row y (1-based).
std::string riadok(const con::Screen& s, int y) {
    std::string r;
    for (const con::Cell& c : s.cell[y - 1]) r += static_cast<char>(c.ch);
    return r;
}

// A story in the middle: RUPERT heard, two messages waiting, a number
// dialled, the random source moved on, two notebook entries.
void uprostred() {
    kalmir::sprava[1] = 3;
    kalmir::sprava[2] = 2;
    kalmir::sprava[3] = 2;
    kalmir::sprava[12] = 2;
    kalmir::nahraj(3);
    kalmir::nahraj(24);
    std::memcpy(kalmir::cislo, "243-815", 8);
    con::set_rand_state(0xDEADBEEF);
    kalmir::note("Informacie", "ROSA NELL\n\r   - telefon 215-825");
    kalmir::note("Odkaz", kalmir::texty[3]);
}

// A full answering machine: the ministry's note again and again, then clues.
void plny() {
    kalmir::sprava[1] = 1;
    kalmir::sprava[12] = 2;
    for (int i = 0; i < 7; ++i) kalmir::nahraj(14);
    kalmir::nahraj(24);
    kalmir::nahraj(0);
    con::set_rand_state(12345);
}

class Save : public ::testing::Test {
   protected:
    void SetUp() override {
        char t[] = "/tmp/kalmir-save-XXXXXX";
        ASSERT_NE(::mkdtemp(t), nullptr);
        dir_ = t;
        subor_ = dir_ + "/save";
        kalmir::GameOptions o;
        o.save = subor_;
        kalmir::set_game_options(o);
        kalmir::reset_game();
        kalmir::notebook.clear();
        kalmir::forget_save();
    }
    void TearDown() override {
        kalmir::forget_save();
        con::set_backend(nullptr);
        kalmir::set_game_options(kalmir::GameOptions{});
        kalmir::reset_game();
        kalmir::notebook.clear();
        std::string cmd = "chmod -R u+rwx '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot clean " << dir_;
    }

    // The state as a save holds it.
    std::string stav() {
        kalmir::SavedStory u;
        EXPECT_TRUE(kalmir::take_story(&u));
        return kalmir::pack_save(u);
    }

    // A new start of the program with the keys after the introduction:
    // load_save, then offer_saved_story; every screen it showed is kept.
    void start(const std::string& keys) {
        kalmir::reset_game();
        kalmir::notebook.clear();
        kalmir::load_save();
        rec_ = std::make_unique<test::Recorder>();
        for (char k : keys) rec_->add_key(static_cast<unsigned char>(k));
        con::set_backend(rec_.get());
        try {
            kalmir::offer_saved_story();
        } catch (const con::NoMoreKeys&) {
            ADD_FAILURE() << "the start waited for more keys than " << keys;
        }
    }

    // The lines of the pop-ups on row 6 of the screens shown, in order.
    std::vector<std::string> riadky() {
        std::vector<std::string> r;
        for (const con::Screen& s : rec_->shown) {
            std::string t = riadok(s, 6);
            size_t a = t.find('\xBA'), b = t.rfind('\xBA');
            if (a == std::string::npos || a == b) continue;
            t = t.substr(a + 1, b - a - 1);
            while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (r.empty() || r.back() != t) r.push_back(t);
        }
        return r;
    }

    std::string dir_, subor_;
    std::unique_ptr<test::Recorder> rec_;
};

// ---------------------------------------------------------------------------
// States that come back.

struct State {
    const char* meno;
    std::function<void()> prepare;
    int ending;
    const char* otazka;
};

class SaveState : public Save, public ::testing::WithParamInterface<State> {};

TEST_P(SaveState, ComesBackExactlyAfterTheQuestion) {
    GetParam().prepare();
    kalmir::SavedStory u;
    ASSERT_TRUE(kalmir::take_story(&u));
    u.ending = GetParam().ending;
    zapis_subor(subor_, kalmir::pack_save(u));
    u.ending = 0;
    const std::string bol = kalmir::pack_save(u);

    start("xa");  // a key that is no answer, then "a"
    EXPECT_EQ(stav(), bol);
    EXPECT_EQ(riadky(), std::vector<std::string>{GetParam().otazka});
    EXPECT_EQ(std::memcmp(kalmir::textodk[0], std::string(501, '\0').data(), 501), 0);
    // Nothing changed since: the menu's wait writes nothing.
    const std::string pred = obsah(subor_);
    kalmir::save_point();
    EXPECT_EQ(obsah(subor_), pred);
}

const char kPokracovat[] = "Pokracovat v ulozenom pribehu ? (a/n)";
const char kVratit[] = "Vratit sa pred koniec pribehu ? (a/n)";

INSTANTIATE_TEST_SUITE_P(Cases, SaveState,
                         ::testing::Values(State{"fresh", [] {}, 0, kPokracovat},
                                           State{"mid_story", uprostred, 0, kPokracovat},
                                           State{"full_machine", plny, 0, kPokracovat},
                                           State{"before_the_winning_end", uprostred, 1, kVratit},
                                           State{"before_the_other_end", plny, 2, kVratit}),
                         [](const auto& i) { return std::string(i.param.meno); });

TEST_F(Save, NewStoryKeepsTheOldAsPreviousUntilItsFirstSave) {
    uprostred();
    const std::string stary = stav();
    zapis_subor(subor_, stary);
    start("n");
    EXPECT_EQ(kalmir::sprava[1], 0) << "a new story";
    EXPECT_FALSE(je(subor_));
    EXPECT_EQ(obsah(subor_ + ".previous"), stary);
    kalmir::save_point();  // nothing changed: no save, the old one stays
    EXPECT_TRUE(je(subor_ + ".previous"));
    // Quit now, and the next start offers the old story again.
    kalmir::forget_save();
    start("a");
    EXPECT_EQ(stav(), stary);
    // A new story again, changed and saved: the old one is gone.
    kalmir::forget_save();
    start("n");
    kalmir::sprava[1] = 1;
    kalmir::save_point();
    EXPECT_EQ(obsah(subor_), stav());
    EXPECT_FALSE(je(subor_ + ".previous"));
}

TEST_F(Save, ContinueAndNewAnswerTheQuestionBeforeItIsAsked) {
    uprostred();
    const std::string stary = stav();
    for (bool dalej : {true, false}) {
        zapis_subor(subor_, stary);
        kalmir::GameOptions o = kalmir::game_options();
        o.resume = dalej;
        o.fresh = !dalej;
        kalmir::set_game_options(o);
        kalmir::forget_save();
        start("");
        EXPECT_TRUE(riadky().empty()) << "no question asked";
        EXPECT_EQ(stav() == stary, dalej);
    }
}

TEST_F(Save, AnEndingMarksTheSaveOfTheLastMenu) {
    start("");
    uprostred();
    kalmir::save_point();
    const std::string menu = obsah(subor_);
    kalmir::sprava[9] = 1;  // the bank call: the state moves on, then ends
    kalmir::koniec = 2;
    kalmir::save_ending();
    kalmir::SavedStory u;
    ASSERT_EQ(kalmir::unpack_save(obsah(subor_), &u), nullptr);
    EXPECT_EQ(u.ending, 2);
    u.ending = 0;
    EXPECT_EQ(kalmir::pack_save(u), menu);
}

// ---------------------------------------------------------------------------
// Bad saves.

// A save of the mid-story state with one change made to its fields.
std::string s_chybou(const std::function<void(kalmir::SavedStory*)>& zmen) {
    kalmir::reset_game();
    uprostred();
    kalmir::SavedStory u;
    kalmir::take_story(&u);
    zmen(&u);
    kalmir::reset_game();
    kalmir::notebook.clear();
    return kalmir::pack_save(u);
}

// A valid save with its checksum made again after `zmen` changed its bytes.
std::string so_suctom(const std::function<void(std::string*)>& zmen) {
    std::string b = s_chybou([](kalmir::SavedStory*) {});
    b.resize(b.size() - 4);
    zmen(&b);
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : b) {
        c ^= ch;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return b;
}

struct Zly {
    const char* meno;
    std::function<void(const std::string& subor)> urob;
    const char* preco;
};

class SaveBad : public Save, public ::testing::WithParamInterface<Zly> {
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
    if (std::strcmp(GetParam().meno, "unreadable") == 0)
        return as_unprivileged(dir_, [this] { bad_save_case(); });
    bad_save_case();
}

// The case's bad save, then the start that finds it and the one after.
void SaveBad::bad_save_case() {
    GetParam().urob(subor_);
    struct stat pred;
    ASSERT_EQ(::lstat(subor_.c_str(), &pred), 0);
    start(" ");
    EXPECT_EQ(riadky(), std::vector<std::string>{std::string("Subor save ") + GetParam().preco +
                                                 " (odlozeny ako save.bad): novy pribeh."});
    EXPECT_FALSE(je(subor_));
    struct stat po;
    ASSERT_EQ(::lstat((subor_ + ".bad").c_str(), &po), 0);
    EXPECT_EQ(po.st_ino, pred.st_ino) << "the very thing moved aside";
    EXPECT_EQ(kalmir::sprava[2], 1);
    EXPECT_EQ(kalmir::odkaz, 0);
    // The new story saves in its place, and a second bad one never takes
    // the place of the first.
    kalmir::sprava[1] = 1;
    kalmir::save_point();
    EXPECT_EQ(obsah(subor_), stav());
    zapis_subor(subor_, "x");
    kalmir::forget_save();
    start(" ");
    EXPECT_TRUE(je(subor_ + ".bad")) << "the first one kept";
    EXPECT_EQ(obsah(subor_ + ".bad.2"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveBad,
    ::testing::Values(
        Zly{"truncated",
            [](const std::string& f) {
                std::string b = s_chybou([](kalmir::SavedStory*) {});
                zapis_subor(f, b.substr(0, b.size() / 2));
            },
            "je skrateny"},
        Zly{"checksum",
            [](const std::string& f) {
                std::string b = s_chybou([](kalmir::SavedStory*) {});
                b[20] ^= 1;
                zapis_subor(f, b);
            },
            "ma zly kontrolny sucet"},
        Zly{"newer_format",
            [](const std::string& f) {
                zapis_subor(f, so_suctom([](std::string* b) { (*b)[8] = 2; }));
            },
            "je z novsej verzie hry"},
        Zly{"not_a_save", [](const std::string& f) { zapis_subor(f, "sprava[1] = 5\n"); },
            "nie je ulozeny pribeh"},
        Zly{"empty", [](const std::string& f) { zapis_subor(f, ""); }, "nie je ulozeny pribeh"},
        Zly{"trailing_bytes",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory*) {}) + "x");
            },
            "ma navyse bajty"},
        Zly{"counter_out_of_range",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->sprava[2] = 3; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"negative_counter",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->sprava[1] = -1; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"ten_messages",
            [](const std::string& f) {
                zapis_subor(f, so_suctom([](std::string* b) { (*b)[14 + 41] = 10; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"a_text_never_recorded",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->slots[1] = 1; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"a_clue_waiting_twice",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->slots[2] = u->slots[1]; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"a_hint_never_written",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) {
                                u->hints_seen[kalmir::kSteps - 1] = 200;
                            }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"bad_number",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->cislo[3] = '5'; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"bad_ending_mark",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory* u) { u->ending = 3; }));
            },
            "ma hodnoty mimo rozsahu"},
        Zly{"directory", [](const std::string& f) { ::mkdir(f.c_str(), 0700); }, "je adresar"},
        Zly{"symbolic_link",
            [](const std::string& f) {
                zapis_subor(f + ".real", s_chybou([](kalmir::SavedStory*) {}));
                if (::symlink((f + ".real").c_str(), f.c_str()) != 0) ADD_FAILURE() << "symlink";
            },
            "je symbolicky odkaz"},
        Zly{"pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); },
            "nie je obycajny subor"},
        Zly{"unreadable",
            [](const std::string& f) {
                zapis_subor(f, s_chybou([](kalmir::SavedStory*) {}));
                ::chmod(f.c_str(), 0);
            },
            "sa neda citat"}),
    [](const auto& i) { return std::string(i.param.meno); });

// ---------------------------------------------------------------------------
// Nowhere to save.

struct Nikam {
    const char* meno;
    std::function<void(Save* t, const std::string& dir)> urob;
    const char* sprava;
};

class SaveNowhere : public Save, public ::testing::WithParamInterface<Nikam> {};

TEST_P(SaveNowhere, IsToldOnceAndThePlayGoesOn) {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string stare_xdg = xdg ? xdg : "", stary_home = home ? home : "";
    GetParam().urob(this, dir_);
    start(" ");
    EXPECT_EQ(riadky(), std::vector<std::string>{GetParam().sprava});
    for (int i = 1; i <= 3; ++i) {
        kalmir::sprava[1] = static_cast<short>(i);
        kalmir::save_point();  // would ask for a key if it told again
    }
    EXPECT_EQ(rec_->keys_left(), 0u);
    EXPECT_FALSE(je(dir_ + "/save"));
    if (xdg)
        ::setenv("XDG_STATE_HOME", stare_xdg.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    if (home) ::setenv("HOME", stary_home.c_str(), 1);
}

// Options for the default place under XDG_STATE_HOME.
void na_mieste() { kalmir::set_game_options(kalmir::GameOptions{}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNowhere,
    ::testing::Values(Nikam{"folder_under_a_file",
                            [](Save*, const std::string& d) {
                                zapis_subor(d + "/file", "");
                                ::setenv("XDG_STATE_HOME", (d + "/file").c_str(), 1);
                                na_mieste();
                            },
                            "Do priecinka sa neda zapisovat: tento pribeh sa nebude ukladat."},
                      Nikam{"no_home",
                            [](Save*, const std::string&) {
                                ::unsetenv("XDG_STATE_HOME");
                                ::unsetenv("HOME");
                                na_mieste();
                            },
                            "Nie je kam ukladat (chyba HOME): tento pribeh sa nebude ukladat."},
                      Nikam{"another_game_on_it",
                            [](Save*, const std::string& d) {
                                int fd = ::open((d + "/save.lock").c_str(), O_RDWR | O_CREAT, 0600);
                                ::flock(fd, LOCK_EX);  // held, open, till the process ends
                            },
                            "Ulozeny pribeh prave hra ina hra: tento pribeh sa nebude ukladat."}),
    [](const auto& i) { return std::string(i.param.meno); });

TEST_F(Save, TheDefaultPlaceIsMadeWithItsModes) {
    ::setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    kalmir::set_game_options(kalmir::GameOptions{});
    start("");
    kalmir::sprava[1] = 1;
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
    kalmir::sprava[1] = 1;
    kalmir::save_point();
    ASSERT_TRUE(je(subor_));
    // The folder goes away under the game: the next write cannot be made.
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    rec_->add_key(' ');
    kalmir::sprava[1] = 2;
    kalmir::save_point();
    EXPECT_EQ(rec_->keys_left(), 0u) << "told, with a key to read it";
    EXPECT_EQ(riadky().back(),
              "Pribeh sa neda zapisat (plny disk?): tento pribeh sa nebude ukladat.");
    ::mkdir(dir_.c_str(), 0700);
    kalmir::sprava[1] = 3;
    kalmir::save_point();  // would wait for a key if it told again
    EXPECT_FALSE(je(subor_)) << "no more tries";
}

// ---------------------------------------------------------------------------
// A kill during a write.

class SaveKill : public Save, public ::testing::WithParamInterface<int> {};

TEST_P(SaveKill, LeavesTheOldSaveOrTheNewOneWhole) {
    const int krok = GetParam();
    std::string stary(300, 'o'), novy(5000, 'n');
    pid_t pid = ::fork();
    if (pid == 0) {
        if (con::store_open("save", subor_) != con::StoreOpen::ready) ::_exit(3);
        if (!con::store_write(stary)) ::_exit(4);
        con::store_kill_at(krok);
        con::store_write(novy);
        ::_exit(5);  // the kill did not come
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "status " << st;
    EXPECT_EQ(obsah(subor_), krok < 5 ? stary : novy);
    ASSERT_EQ(con::store_open("save", subor_), con::StoreOpen::ready) << "the lock died with it";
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

}  // namespace

/*
 * Scratch folders of a test's own under $TMPDIR (/tmp without it): made
 * fresh, removed with everything in it when the object goes, whether the
 * test passed or failed. Header-only, as it reports through GoogleTest,
 * which not every program that links the shared helpers has.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class TempFolder {
   public:
    // A folder named after `prefix`; one that cannot be made fails the
    // test, and path() is then empty.
    explicit TempFolder(const std::string& prefix) {
        std::string t = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(&t[0]))
            path_ = t;
        else
            ADD_FAILURE() << "cannot make a folder " << t;
    }
    // Removes it; what the test made unwritable is made writable first.
    ~TempFolder() {
        namespace fs = std::filesystem;
        if (path_.empty()) return;
        std::error_code e;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, e);
        for (auto it = fs::recursive_directory_iterator(path_, e); !e && it != fs::end(it);
             it.increment(e))
            if (it->is_directory(e) && !it->is_symlink(e))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, e);
        if (fs::remove_all(path_, e) == static_cast<std::uintmax_t>(-1))
            ADD_FAILURE() << "cannot remove " << path_ << ": " << e.message();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

   private:
    std::string path_;
};

}  // namespace test

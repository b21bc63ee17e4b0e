#pragma once
// What the fuzz targets share: an assertion whose failure aborts (the fuzzer reports it with its
// input) and a scratch folder for targets that read files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// A folder of the process's own under the temporary folder, removed at exit.
inline const std::string& scratchFolder(const char* prefix) {
    struct Folder {
        std::string path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder = [prefix] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        check(mkdtemp(pattern.data()) != nullptr);
        return Folder{pattern};
    }();
    return folder.path;
}

} // namespace fuzz

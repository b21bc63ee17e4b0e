/*
 * Finds resource files by name and reads them whole, keeping the root, the search folders and a
 * change counter in one process-wide state behind a mutex. Relative names go through resolve,
 * which takes a snapshot of the folders from lookupFolders and probes the disk after the lock is
 * released. Whole-file reads and fullPathForFilename report a name that cannot be found, while
 * isFileExist stays silent. writeString and pngSize use neither the state nor the lookup.
 */
#include "engine/FileUtils.h"

#include "engine/Diagnostics.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    fs::path root;
    std::vector<std::string> searchPaths;
    // Raised under the same lock as the change it counts, so a caller that kept a resolved path
    // can compare numbers to know when to look up again.
    unsigned long generation = 0;
};

State& state() {
    static State s;
    return s;
}

fs::path absoluteRoot(const fs::path& root) {
    std::error_code ec;
    fs::path base = root.empty() ? fs::current_path(ec) : fs::absolute(root, ec);
    return base.lexically_normal();
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The folders to try, in order: the root itself, then each search folder.
std::vector<fs::path> lookupFolders() {
    // The lock is taken here and std::mutex is not recursive, so a caller must not already hold
    // it.
    State& s = state();
    std::lock_guard lock(s.mutex);
    const fs::path root = absoluteRoot(s.root);
    std::vector<fs::path> folders{root};
    for (const auto& p : s.searchPaths) {
        // Joining with an absolute path replaces the left side: under root /game, "ui" gives
        // /game/ui but "/mods" stays /mods.
        folders.push_back((root / p).lexically_normal());
    }
    return folders;
}

std::string resolve(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const fs::path asGiven(name);
    if (asGiven.is_absolute()) {
        return isRegularFile(asGiven) ? name : std::string();
    }
    for (const auto& folder : lookupFolders()) {
        fs::path candidate = (folder / asGiven).lexically_normal();
        if (isRegularFile(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

template <typename Container> Container readAll(const std::string& name) {
    const std::string full = resolve(name);
    std::ifstream in(full, std::ios::binary);
    // An empty result is ambiguous to the caller: a missing file and a file of zero bytes both
    // give it, but only the missing one is reported.
    if (full.empty() || !in) {
        Diagnostics::reportMissing(name);
        return {};
    }
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Diagnostics::reportMissing(name);
        return {};
    }
    return data;
}

uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift, since a plain unsigned char would promote to signed
    // int and could overflow at 24 bits. Bytes 0, 0, 1, 0 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

} // namespace

void FileUtils::setResourceRoot(const std::string& dir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.root = dir;
    ++s.generation;
}

std::string FileUtils::resourceRoot() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return absoluteRoot(s.root).string();
}

void FileUtils::addSearchPath(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.searchPaths.push_back(path);
    ++s.generation;
}

void FileUtils::clearSearchPaths() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.searchPaths.clear();
    ++s.generation;
}

std::vector<std::string> FileUtils::searchPaths() {
    std::vector<std::string> paths;
    const auto folders = lookupFolders();
    // Index 0 is the root itself, so the search folders start at 1.
    for (size_t i = 1; i < folders.size(); ++i) {
        paths.push_back(folders[i].string());
    }
    return paths;
}

unsigned long FileUtils::lookupGeneration() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    std::string full = resolve(name);
    if (full.empty()) {
        Diagnostics::reportMissing(name);
    }
    return full;
}

bool FileUtils::isFileExist(const std::string& name) {
    return !resolve(name).empty();
}

std::vector<unsigned char> FileUtils::getData(const std::string& name) {
    return readAll<std::vector<unsigned char>>(name);
}

std::string FileUtils::getString(const std::string& name) {
    return readAll<std::string>(name);
}

bool FileUtils::writeString(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the test brings out errors still hidden in the buffer; a failed open also
    // ends up false here.
    return static_cast<bool>(out.flush());
}

bool FileUtils::pngSize(const std::vector<unsigned char>& data, int& w, int& h) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the first chunk: its length (13), "IHDR", width and height.
    constexpr size_t kHeaderSize = 24;
    if (data.size() < kHeaderSize || std::memcmp(data.data(), kSignature, 8) != 0 ||
        bigEndian32(&data[8]) != 13 || std::memcmp(&data[12], "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t width = bigEndian32(&data[16]);
    const uint32_t height = bigEndian32(&data[20]);
    // The upper bound keeps the casts below from turning negative. On each false return w and h
    // are left untouched.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

} // namespace engine

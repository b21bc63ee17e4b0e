// The store opened on damaged bytes: the first byte picks whether the input is the whole file or
// a patch (offset, bytes) over a real store of a few pages. Opening never fails outright, and a
// store that opened writable keeps a value written across a reopen, as do the keys it kept.

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"

#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using engine::KeyValueStore;
using fuzz::check;

namespace {

const std::string& folder() {
    return fuzz::scratchFolder("fuzz_store");
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store of the game's shape: counters, flags, texts across a few pages.
const std::string& sampleStore() {
    static const std::string bytes = [] {
        const std::string path = folder() + "/sample.db";
        {
            KeyValueStore store(path);
            for (int i = 0; i < 60; ++i) {
                store.setInt("counter_" + std::to_string(i), i * 37);
                store.setString("text_" + std::to_string(i), std::string(40 + i, 'a' + i % 26));
            }
        }
        return readAll(path);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string bytes;
    if (data[0] & 1) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = sampleStore();
        // Each patch: two bytes of offset (in 16-byte steps), then 4 bytes written there.
        for (std::size_t i = 1; i + 6 <= size; i += 6) {
            const std::size_t at = ((std::size_t(data[i]) << 8 | data[i + 1]) * 16) % bytes.size();
            for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) {
                bytes[at + k] = static_cast<char>(data[i + 2 + k]);
            }
        }
    }
    const std::string dir = folder() + "/case";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directory(dir, ec);
    const std::string path = dir + "/store.db";
    std::ofstream(path, std::ios::binary) << bytes;
    engine::Diagnostics::clear();

    std::string kept;
    bool writable = false;
    {
        KeyValueStore store(path);
        writable = !store.inMemory() && !store.readOnly();
        kept = store.getString("text_7", "(none)");
        store.setString("written", "after the damage");
    }
    if (!writable) {
        return 0;
    }
    KeyValueStore reopened(path);
    check(!reopened.inMemory());
    check(reopened.getString("written") == "after the damage");
    check(reopened.getString("text_7", "(none)") == kept);
    return 0;
}

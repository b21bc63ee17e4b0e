#pragma once

// A stored config string read through the one config-string helper, parsed again only when the
// stored text changed: the board's cells ask for the build's flags and the book's flags many
// times a second, and the store stays the only truth.

#include <cstddef>
#include <string>
#include <vector>

class MergeConfigCache {
public:
    MergeConfigCache(std::string key, std::size_t length) : key_(std::move(key)), length_(length) {}

    /// The integers of the text now stored under the key, padded to the length.
    const std::vector<int>& values();
    /// Stores the integers under the key.
    void store(const std::vector<int>& values);
    /// How many times a changed text was parsed, so a reader can check a new text once.
    std::size_t parseCount() const { return parseCount_; }

private:
    std::string key_;
    std::size_t length_;
    std::string text_;
    std::vector<int> values_;
    bool parsed_ = false;
    std::size_t parseCount_ = 0;
};

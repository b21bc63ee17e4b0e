#pragma once

#include <string>

namespace engine {

/// The asset pack's index file, at the top of the built resource tree.
inline constexpr const char* kAssetPackIndex = "pack_index.json";

/// Registers what the asset pack's index lists: every sprite sheet with its frames and sizes,
/// and how long each sound plays. Registers nothing and returns false when the index is missing
/// (recorded) or malformed (a "malformed" diagnostic naming the fault).
bool loadAssetPack(const std::string& indexPath = kAssetPackIndex);

} // namespace engine

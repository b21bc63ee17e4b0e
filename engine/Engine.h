#pragma once

#include <string>

namespace engine {

/// Where a fresh engine finds its resources and keeps the player's store.
struct BootOptions {
    std::string assetRoot; ///< the built resource tree
    std::string storePath; ///< the key-value store's database file (":memory:" allowed)
};

/// Boots a fresh engine: every service reset, the resource root set, the asset pack's sheets
/// and sound lengths registered, the store opened. The host and the test harness both boot here.
void boot(const BootOptions& options);

/// Ends the running scene and closes the store; what the store holds stays on disk.
void shutdown();

} // namespace engine

/*
 * Starts and ends an engine run, clearing scenes and audio on both sides.
 */
#include "engine/Engine.h"

#include "engine/AssetPack.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

namespace engine {

void boot(const BootOptions& options) {
    Director::getInstance().reset();
    AudioEngine::reset();
    FileUtils::clearSearchPaths();
    FileUtils::setResourceRoot(options.assetRoot);
    // Must follow the resets, which would wipe the sheets and sound lengths registered here.
    loadAssetPack();
    KeyValueStore::openInstance(options.storePath.empty() ? ":memory:" : options.storePath);
}

void shutdown() {
    Director::getInstance().reset();
    AudioEngine::reset();
    // Closed last, so exit code run by the reset can still use the store.
    KeyValueStore::closeInstance();
}

} // namespace engine

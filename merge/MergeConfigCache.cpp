/*
 * Compares the stored text with the last parsed one on each read, so store() need not touch the
 * cache.
 */
#include "merge/MergeConfigCache.h"

#include "engine/KeyValueStore.h"
#include "foundation/PlatformServices.h"

const std::vector<int>& MergeConfigCache::values() {
    std::string text = engine::KeyValueStore::instance().getString(key_);
    // parsed_ forces the first parse even if the stored text equals the initial text_.
    if (!parsed_ || text != text_) {
        values_ = parseConfigString(text, length_);
        text_ = std::move(text);
        parsed_ = true;
        ++parseCount_;
    }
    return values_;
}

void MergeConfigCache::store(const std::vector<int>& values) {
    saveConfigs(key_, values);
}

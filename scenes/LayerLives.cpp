#include "scenes/LayerLives.h"

#include "engine/KeyValueStore.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kLivesKey = "livesNum";
constexpr const char* kPeriodStartKey = "lose_lives_time";
constexpr const char* kUnlimitedEndKey = "unlimitied_live_end_time";

int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

int LayerLives::getLives() {
    return getStoredInt(kLivesKey, kMaxLives);
}

void LayerLives::setLives(int n) {
    const int before = getLives();
    const int lives = std::clamp(n, 0, kMaxLives);
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kLivesKey, lives);
        // Only the first loss from a full set starts the period; later losses leave it running.
        if (lives < before && lives == kMaxLives - 1) {
            setStoredInt(kPeriodStartKey, nowSeconds());
        }
    });
}

int LayerLives::regenerationPeriod() {
    const int percent = ItemManager::getItemCount(GameItem::PercentLifeRegeneration);
    if (percent < 1) {
        return kBasePeriodSeconds;
    }
    const float period =
        static_cast<float>(kBasePeriodSeconds) / (static_cast<float>(percent) / 100.0f + 1.0f);
    // A huge percent must not make the period zero (it divides the elapsed time).
    return std::max(1, static_cast<int>(period));
}

int LayerLives::updateRegeneration() {
    const int start = getStoredInt(kPeriodStartKey, 0);
    const int now = nowSeconds();
    const long long period = regenerationPeriod();
    const long long elapsed = static_cast<long long>(now) - start;
    if (start <= 0 || elapsed < 0) {
        return -1;
    }
    if (elapsed < period) {
        return static_cast<int>(period - elapsed);
    }
    const long long regenerated = elapsed / period;
    engine::KeyValueStore::instance().batch([&] {
        setLives(clampToInt(getLives() + regenerated));
        // The remainder is dropped: the next period starts now.
        setStoredInt(kPeriodStartKey, getLives() < kMaxLives ? now : 0);
    });
    return -1;
}

bool LayerLives::isUnlimited() {
    return nowSeconds() < getStoredInt(kUnlimitedEndKey, 0);
}

int LayerLives::getUnlimitedLeftTime() {
    const long long left = static_cast<long long>(getStoredInt(kUnlimitedEndKey, 0)) - nowSeconds();
    return left > 0 ? clampToInt(left) : 0;
}

void LayerLives::addUnlimitedTime(int seconds) {
    const int end = getStoredInt(kUnlimitedEndKey, 0);
    const int now = nowSeconds();
    const long long base = end > now ? end : now;
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kUnlimitedEndKey, clampToInt(base + seconds));
        setLives(kMaxLives);
    });
}

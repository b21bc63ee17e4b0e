#include "foundation/JavaBridge.h"

#include "engine/NotificationCenter.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "platform/JavaPart.h"
#include "platform/NativeCallbacks.h"
#include "scenes/LayerCoinStore.h"

#include <utility>

namespace {

// Interstitials are held back for new players and for players who bought them away.
constexpr int kFirstInterstitialLevel = 20;
constexpr int kNoAdsValue = 100;

constexpr float kWatcherInterval = 1.0f;
constexpr const char* kWatcherKey = "rewarded_video_watcher";

bool interstitialAllowed() {
    if (LevelDataManager::getLevel() < kFirstInterstitialLevel) {
        return false;
    }
    return getStoredInt("no_ad", 0) != kNoAdsValue;
}

} // namespace

void sendPlatformMessage(int code) {
    if (code == kMessageInterstitial && !interstitialAllowed()) {
        return;
    }
    platform::currentJavaPart()->sendMessage(code);
}

int getPlatformValue(int code) {
    return platform::currentJavaPart()->getValue(code);
}

void logAnalyticsEvent(const std::string& name, const std::string& value) {
    platform::currentJavaPart()->logEvent(name, value);
}

void installNativeCallbacks() {
    platform::NativeCallbackHandlers handlers;
    // These run on the Java part's thread: they only store to atomics.
    handlers.videoWatched = [] { RewardedVideoWatcher::videoWatched.store(true); };
    handlers.videoStatus = [](int status) { RewardedVideoWatcher::videoReady.store(status == 1); };
    // The store's atomic add makes the report durable at once; numbers outside the store's
    // products are ignored, so no stray counter key is ever written.
    handlers.itemBought = [](int product) { LayerCoinStore::countPurchase(product, true); };
    // The offer wall and big-advert callbacks have no effect.
    platform::setNativeCallbackHandlers(std::move(handlers));
}

VideoRequestType RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
std::atomic<bool> RewardedVideoWatcher::videoWatched{false};
std::atomic<bool> RewardedVideoWatcher::videoReady{false};

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
    RewardedVideoWatcher::videoWatched.store(false);
    RewardedVideoWatcher::videoReady.store(false);
});
} // namespace

std::shared_ptr<RewardedVideoWatcher> RewardedVideoWatcher::create() {
    auto watcher = std::make_shared<RewardedVideoWatcher>();
    if (!watcher->init()) {
        return nullptr;
    }
    return watcher;
}

bool RewardedVideoWatcher::init() {
    // The engine drops a node's schedules when it is cleaned up or destroyed.
    schedule([this](float dt) { onTick(dt); }, kWatcherInterval, kWatcherKey);
    return true;
}

void RewardedVideoWatcher::requestVideo(VideoRequestType type) {
    pendingRequest = type;
    sendPlatformMessage(kMessageRewardedVideo);
}

void RewardedVideoWatcher::onTick(float) {
    // Cleared before posting, in one step, so that a callback arriving meanwhile is kept for the
    // next tick and two callbacks before one tick still give one notice.
    if (!videoWatched.exchange(false)) {
        return;
    }
    engine::NotificationCenter::getInstance().post(kWatchedNotice);
}

#pragma once

// The game's side of the Java part: integer messages, value queries, analytics events, and the
// rewarded-video relay that turns the Java part's callback into the notice "msg_video_watched".

#include "engine/Node.h"

#include <atomic>
#include <memory>
#include <string>

/// Message codes the game sends the Java part.
constexpr int kMessageInterstitial = 3;
constexpr int kMessageRewardedVideo = 8;
constexpr int kMessageRatingPage = 30;
constexpr int kMessagePurchaseBase = 50; ///< + the store product number
constexpr int kMessageBoardStarted = 201;

/// Value query codes.
constexpr int kValueScreenKind = 1;
constexpr int kValueLanguage = 3;

/// Sends the Java part a message; an interstitial (3) is dropped below level 20 and when "no_ad"
/// is 100.
void sendPlatformMessage(int code);
/// The Java part's answer to a value query, -1 when it has no such method.
int getPlatformValue(int code);
/// Sends an analytics event with its value text.
void logAnalyticsEvent(const std::string& name, const std::string& value);

/// Routes the Java part's native callbacks to the game. Safe to call again.
void installNativeCallbacks();

/// Why the last rewarded video was asked for; the handler of that reason grants the reward.
enum class VideoRequestType : int {
    FreeCoins = 0,
    JackpotFreeDrop = 1,
    QuitOfferVariant = 2, ///< the quit-level offer while its variant node is visible
    QuitOffer = 3,
    PreLevelBooster = 4,
    Unused = 5,
    CoinsVideo = 6,
};

/// The node every scene holds: once a second it turns a watched video into one
/// "msg_video_watched".
class RewardedVideoWatcher : public engine::Node {
public:
    static std::shared_ptr<RewardedVideoWatcher> create();
    bool init();

    /// Records the reason and asks the Java part for a rewarded video.
    static void requestVideo(VideoRequestType type);

    // Engine thread only. Starts at the unused reason so that a video nobody asked for is
    // answered by nobody.
    static VideoRequestType pendingRequest;
    // Written by the Java part's callbacks, possibly on another thread.
    static std::atomic<bool> videoWatched;
    static std::atomic<bool> videoReady;

    static constexpr const char* kWatchedNotice = "msg_video_watched";

private:
    void onTick(float dt);
};

#pragma once

#include "platform/JavaPart.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// The desktop's stand-in for the app's Java part: answers value queries from a table, records
/// what the game sends, and plays the app's side (purchases, rewarded videos) on request or by
/// policy. Thread-safe; the app's side calls the native callback entry points without holding
/// its lock.
class DesktopJavaPart : public JavaPart {
public:
    /// Value query codes the game asks.
    static constexpr int kScreenKindCode = 1;
    static constexpr int kLanguageCode = 3;
    /// Message codes the app's side reacts to.
    static constexpr int kRewardedVideoMessage = 8;
    static constexpr int kPurchaseMessageBase = 50;

    /// How the app's side answers messages on its own.
    struct Policy {
        /// Message kPurchaseMessageBase + N, N in firstProduct..lastProduct, completes purchase N.
        bool autoCompletePurchases = false;
        int firstProduct = 1;
        int lastProduct = 46;
        /// Message kRewardedVideoMessage finishes the video at once.
        bool autoFinishVideos = false;
    };

    /// One analytics event as sent.
    struct Event {
        std::string name;
        std::string value;
        bool operator==(const Event&) const = default;
    };

    /// A normal screen (kind 0) and language index 0; every other code answers -1.
    DesktopJavaPart();

    void sendMessage(int code) override;
    int getValue(int code) override;
    void logEvent(const std::string& name, const std::string& value) override;

    /// Sets the answer to value query `code`.
    void setValue(int code, int value);
    /// Makes value query `code` answer -1, as a missing Java method does.
    void clearValue(int code);
    /// Replaces the app's side policy.
    void setPolicy(const Policy& policy);
    /// The current policy.
    Policy policy() const;

    /// Every message sent so far, in order.
    std::vector<int> messages() const;
    /// Every analytics event sent so far, in order.
    std::vector<Event> events() const;
    /// Forgets the recorded messages and events.
    void clearRecord();

    /// The app's billing reports product `product` bought (the item-bought callback).
    void completePurchase(int product);
    /// The app reports a rewarded video watched to the end (the video-watched callback).
    void finishVideo();
    /// The app reports whether a rewarded video can be shown (the video-status callback).
    void reportVideoReady(bool ready);

private:
    mutable std::mutex mutex_;
    std::map<int, int> values_;
    Policy policy_;
    std::vector<int> messages_;
    std::vector<Event> events_;
};

} // namespace platform

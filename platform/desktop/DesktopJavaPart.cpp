/*
 * Answers value queries from a table and records everything the game sends, with one mutex
 * guarding the table, policy and record. A message is recorded first, then compared with a copy of
 * the policy, so a matching handler runs on the sender's thread before sendMessage returns. The
 * getters hand out copies, which a caller can walk through while other threads keep sending.
 */
#include "platform/desktop/DesktopJavaPart.h"

#include "platform/NativeCallbacks.h"

namespace platform {

DesktopJavaPart::DesktopJavaPart() : values_{{kScreenKindCode, 0}, {kLanguageCode, 0}} {}

void DesktopJavaPart::sendMessage(int code) {
    Policy current;
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(code);
        current = policy_;
    }
    // The callbacks run unlocked: a handler may well read this part's record.
    const int product = code - kPurchaseMessageBase;
    // With the default range 1..46, message 51 completes purchase 1 and message 96 completes
    // purchase 46. Message 50 gives product 0, misses the range and goes on to the video check, as
    // does message 8, which gives -42.
    if (current.autoCompletePurchases && product >= current.firstProduct &&
        product <= current.lastProduct) {
        completePurchase(product);
        return;
    }
    if (current.autoFinishVideos && code == kRewardedVideoMessage) {
        finishVideo();
    }
}

int DesktopJavaPart::getValue(int code) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(code);
    return found == values_.end() ? -1 : found->second;
}

void DesktopJavaPart::logEvent(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, value});
}

void DesktopJavaPart::setValue(int code, int value) {
    std::lock_guard lock(mutex_);
    values_[code] = value;
}

void DesktopJavaPart::clearValue(int code) {
    std::lock_guard lock(mutex_);
    values_.erase(code);
}

void DesktopJavaPart::setPolicy(const Policy& policy) {
    std::lock_guard lock(mutex_);
    policy_ = policy;
}

DesktopJavaPart::Policy DesktopJavaPart::policy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

std::vector<int> DesktopJavaPart::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<DesktopJavaPart::Event> DesktopJavaPart::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void DesktopJavaPart::clearRecord() {
    std::lock_guard lock(mutex_);
    messages_.clear();
    events_.clear();
}

void DesktopJavaPart::completePurchase(int product) {
    nativeItemBought(product);
}

void DesktopJavaPart::finishVideo() {
    nativeVideoWatched();
}

void DesktopJavaPart::reportVideoReady(bool ready) {
    nativeVideoStatus(ready ? 1 : 0);
}

} // namespace platform

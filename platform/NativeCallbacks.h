#pragma once

#include <functional>

namespace platform {

/// What the game does when the Java part calls back. An empty handler does nothing.
struct NativeCallbackHandlers {
    std::function<void()> videoWatched;   ///< a rewarded video was watched to the end
    std::function<void(int)> videoStatus; ///< video readiness (1 = ready)
    std::function<void(int)> itemBought;  ///< a store product was bought
    std::function<void()> offerwallStatus;
    std::function<void()> showBigAd;
};

/// Installs the game's handlers, replacing the previous ones. Safe while callbacks run on other
/// threads: a callback already under way finishes with the handlers it started with.
void setNativeCallbackHandlers(NativeCallbackHandlers handlers);
/// Removes every handler; the callbacks do nothing from then on.
void clearNativeCallbackHandlers();

// The entry points of the Java part's native callbacks, shared by JNI and the desktop Java part.
// Each may be called from any thread; the handler runs on that thread.

/// A rewarded video was watched to the end.
void nativeVideoWatched();
/// The Java part reports whether a rewarded video can be shown (1 = ready).
void nativeVideoStatus(int status);
/// The Java part's billing reports a bought store product.
void nativeItemBought(int product);
/// The Java part reports its offer wall status.
void nativeOfferwallStatus();
/// The Java part asks for a big advert.
void nativeShowBigAd();

} // namespace platform

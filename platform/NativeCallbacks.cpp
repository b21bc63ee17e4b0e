#include "platform/NativeCallbacks.h"

#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

using HandlerTable = std::shared_ptr<const NativeCallbackHandlers>;

std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}

HandlerTable& tableSlot() {
    static HandlerTable table;
    return table;
}

// A snapshot keeps the handlers alive while they run, so no lock is held while calling out and a
// handler may itself replace the table.
HandlerTable snapshot() {
    std::lock_guard lock(tableMutex());
    return tableSlot();
}

// The previous table is released after unlocking, in case destroying a handler's captures locks.
void install(HandlerTable table) {
    {
        std::lock_guard lock(tableMutex());
        tableSlot().swap(table);
    }
}

} // namespace

void setNativeCallbackHandlers(NativeCallbackHandlers handlers) {
    install(std::make_shared<const NativeCallbackHandlers>(std::move(handlers)));
}

void clearNativeCallbackHandlers() {
    install(nullptr);
}

void nativeVideoWatched() {
    const HandlerTable table = snapshot();
    if (table && table->videoWatched) {
        table->videoWatched();
    }
}

void nativeVideoStatus(int status) {
    const HandlerTable table = snapshot();
    if (table && table->videoStatus) {
        table->videoStatus(status);
    }
}

void nativeItemBought(int product) {
    const HandlerTable table = snapshot();
    if (table && table->itemBought) {
        table->itemBought(product);
    }
}

void nativeOfferwallStatus() {
    const HandlerTable table = snapshot();
    if (table && table->offerwallStatus) {
        table->offerwallStatus();
    }
}

void nativeShowBigAd() {
    const HandlerTable table = snapshot();
    if (table && table->showBigAd) {
        table->showBigAd();
    }
}

} // namespace platform

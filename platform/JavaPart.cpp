#include "platform/JavaPart.h"

#include "platform/desktop/DesktopJavaPart.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& partMutex() {
    static std::mutex m;
    return m;
}

// Created on first use so that a process that sets its own part never builds the default.
std::shared_ptr<JavaPart>& partSlot() {
    static std::shared_ptr<JavaPart> part;
    return part;
}

} // namespace

std::shared_ptr<JavaPart> currentJavaPart() {
    std::lock_guard lock(partMutex());
    auto& part = partSlot();
    if (!part) {
        part = std::make_shared<DesktopJavaPart>();
    }
    return part;
}

void setCurrentJavaPart(std::shared_ptr<JavaPart> part) {
    std::lock_guard lock(partMutex());
    partSlot() = std::move(part);
}

} // namespace platform

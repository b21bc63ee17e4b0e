#pragma once

#include <memory>
#include <string>

namespace platform {

/// The app's Java part as the game sees it: integer messages, value queries and analytics events.
/// The game calls it from the engine thread only.
class JavaPart {
public:
    virtual ~JavaPart() = default;

    /// Sends an integer message; silently dropped when the Java side cannot take it.
    virtual void sendMessage(int code) = 0;
    /// The Java side's answer to value query `code`, or -1 when it has no such method.
    virtual int getValue(int code) = 0;
    /// Sends an analytics event (name, value text); silently dropped when the Java side fails.
    virtual void logEvent(const std::string& name, const std::string& value) = 0;
};

/// The process-wide Java part the game talks to; a desktop Java part until one is set.
std::shared_ptr<JavaPart> currentJavaPart();
/// Makes `part` the current Java part; null restores a fresh desktop Java part.
void setCurrentJavaPart(std::shared_ptr<JavaPart> part);

} // namespace platform

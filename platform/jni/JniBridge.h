#pragma once

#include "platform/JavaPart.h"

#include <jni.h>
#include <string>

namespace platform {

/// Java class paths ("org/example/game/PlatformBridge") of the two classes the library talks to.
struct JniClassPaths {
    std::string bridge;   ///< holds the static sendMessage, getValue and onEventNew methods
    std::string activity; ///< declares the five native callbacks
};

/// The configured class paths; the build's defaults until set.
JniClassPaths jniClassPaths();
/// Replaces the configured class paths (read by onJniLoad).
void setJniClassPaths(const JniClassPaths& paths);

/// The calling thread's JNI environment, attaching the thread (until it ends) when it is not yet
/// attached; null when the VM is null or refuses.
JNIEnv* jniEnvForThisThread(JavaVM* vm);

/// Binds the five native callbacks of the activity class to the callback entry points; false,
/// with no Java exception left pending, when the class or one of its methods is missing.
bool registerNatives(JNIEnv* env, const char* activityClassPath);

/// The library's load step: caches the VM, binds the natives of the configured activity class and
/// makes a JniJavaPart on the configured bridge class current. Returns the JNI version it needs.
jint onJniLoad(JavaVM* vm);
/// The VM cached by onJniLoad, or null.
JavaVM* jniJavaVm();

/// The Java part reached through the static methods of the bridge class. A missing class or
/// method, or a Java exception during a call, is cleared: messages and events are dropped and
/// value queries give -1. Callable from any thread (attached on first use).
class JniJavaPart : public JavaPart {
public:
    /// Resolves the bridge class and its methods now, through the calling thread's class loader.
    JniJavaPart(JavaVM* vm, const std::string& bridgeClassPath);
    ~JniJavaPart() override;
    JniJavaPart(const JniJavaPart&) = delete;
    JniJavaPart& operator=(const JniJavaPart&) = delete;

    void sendMessage(int code) override;
    int getValue(int code) override;
    void logEvent(const std::string& name, const std::string& value) override;

    /// True when the bridge class was found.
    bool hasBridgeClass() const { return bridge_ != nullptr; }

private:
    JavaVM* vm_;
    jclass bridge_ = nullptr; // a global reference
    jmethodID sendMessage_ = nullptr;
    jmethodID getValue_ = nullptr;
    jmethodID onEvent_ = nullptr;
};

} // namespace platform

/*
 * Carries calls both ways between the game and Java. At load, onJniLoad caches the VM, binds the
 * activity's native methods to the callback entry points and makes a JniJavaPart current. That
 * part looks up its class and method ids once, and each later call only fetches the thread's
 * environment, calls the static method and clears any exception. Threads that Java did not start
 * are attached on their first call and detached when they end. Texts are converted to UTF-16 on
 * the way out.
 */
#include "platform/jni/JniBridge.h"

#include "platform/NativeCallbacks.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

std::mutex& pathsMutex() {
    static std::mutex m;
    return m;
}

// The build's class paths are filled in on first use. Callers must hold pathsMutex while they use
// the reference.
JniClassPaths& pathsSlot() {
    static JniClassPaths paths{MAHJONG_JNI_BRIDGE_CLASS, MAHJONG_JNI_ACTIVITY_CLASS};
    return paths;
}

std::atomic<JavaVM*> cachedVm{nullptr};

// Detaches, when its thread ends, a thread that jniEnvForThisThread attached: the VM cannot shut
// down while a dead thread stays attached.
struct ThreadAttachment {
    // Stays null on a thread that was attached by someone else, so the destructor leaves that
    // thread alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment attachment;

/// True when a Java exception was pending; it is cleared.
bool clearException(JNIEnv* env) {
    // Most JNI functions must not be called while an exception is pending, so calls that can throw
    // are followed by this check before the environment is used again.
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

void appendReplacement(std::u16string& out) {
    out.push_back(u'\uFFFD');
}

// JNI's NewStringUTF wants modified UTF-8, which rejects four-byte sequences and stray bytes
// (Android's checked JNI aborts on them), so texts go over as UTF-16; bad bytes become U+FFFD.
std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    // The byte count is an upper bound: one to three bytes give one unit, four bytes give two, and
    // a replacement uses up at least one byte.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // The lead byte fixes the length. 0x80..0xBF are stray continuation bytes, 0xC0 and 0xC1
        // could only start overlong forms, and 0xF5 and above would pass U+10FFFF, so these all
        // fall to the last branch.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            appendReplacement(out);
            ++i;
            continue;
        }
        size_t next = i + 1;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++next) {
            // Past the end of the text the byte counts as 0, which is no continuation byte, so a
            // sequence cut short is treated as broken.
            const auto byte = next < text.size() ? static_cast<unsigned char>(text[next]) : 0;
            if ((byte & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (byte & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum is picked by the number of continuation bytes: E0 80 80 decodes to 0, which
        // is below 0x800, and is rejected.
        if (!valid || code < minimum[extra] || (code >= 0xD800 && code <= 0xDFFF) ||
            code > 0x10FFFF) {
            // One replacement for the whole broken sequence, resuming at the byte that broke it.
            appendReplacement(out);
            // next is at least i + 1, so the loop moves on even here. For the bytes E2 41 it
            // stands on 41, giving U+FFFD and then "A".
            i = next;
            continue;
        }
        // Values above U+FFFF become a surrogate pair. U+1F600 leaves 0xF600, whose upper part
        // 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i = next;
    }
    return out;
}

/// A new local Java string, or null (exception cleared) when the VM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string utf16 = utf16FromUtf8(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // NewString takes an explicit length, so a zero character inside the text does not end it.
    jstring string = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                    static_cast<jsize>(utf16.size()));
    if (!string) {
        clearException(env);
    }
    return string;
}

jmethodID findStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    // A failed lookup returns null and leaves NoSuchMethodError pending. The null id is what later
    // makes the matching call do nothing.
    if (!method) {
        clearException(env);
    }
    return method;
}

void JNICALL videoWatchedNative(JNIEnv*, jobject) {
    nativeVideoWatched();
}
void JNICALL videoStatusNative(JNIEnv*, jobject, jint status) {
    nativeVideoStatus(status);
}
void JNICALL itemBoughtNative(JNIEnv*, jobject, jint product) {
    nativeItemBought(product);
}
void JNICALL offerwallStatusNative(JNIEnv*, jobject) {
    nativeOfferwallStatus();
}
void JNICALL showBigAdNative(JNIEnv*, jobject) {
    nativeShowBigAd();
}

JNINativeMethod nativeMethod(const char* name, const char* signature, void* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

} // namespace

JniClassPaths jniClassPaths() {
    std::lock_guard lock(pathsMutex());
    return pathsSlot();
}

void setJniClassPaths(const JniClassPaths& paths) {
    std::lock_guard lock(pathsMutex());
    pathsSlot() = paths;
}

JNIEnv* jniEnvForThisThread(JavaVM* vm) {
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, kJniVersion);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Only a detached thread is attached. Another result, such as an unsupported version, gives
    // null.
    if (state != JNI_EDETACHED || vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    // Reached only when this call did the attaching, so the thread's end undoes just that.
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool registerNatives(JNIEnv* env, const char* activityClassPath) {
    if (!env || !activityClassPath) {
        return false;
    }
    // FindClass uses the class loader of the Java code that is calling in. On a thread attached
    // from native code it normally sees system classes only, which is why the lookups belong in
    // the load step.
    jclass activity = env->FindClass(activityClassPath);
    if (!activity) {
        clearException(env);
        return false;
    }
    const JNINativeMethod methods[] = {
        nativeMethod("jniVideoWatched", "()V", reinterpret_cast<void*>(&videoWatchedNative)),
        nativeMethod("jniVideoStatus", "(I)V", reinterpret_cast<void*>(&videoStatusNative)),
        nativeMethod("jniItemBought", "(I)V", reinterpret_cast<void*>(&itemBoughtNative)),
        nativeMethod("jniOfferwallStatus", "()V", reinterpret_cast<void*>(&offerwallStatusNative)),
        nativeMethod("jniShowBigAd", "()V", reinterpret_cast<void*>(&showBigAdNative)),
    };
    const jint result = env->RegisterNatives(activity, methods, std::size(methods));
    clearException(env);
    env->DeleteLocalRef(activity);
    return result == JNI_OK;
}

jint onJniLoad(JavaVM* vm) {
    JNIEnv* env = jniEnvForThisThread(vm);
    // JNI_ERR makes the VM reject the library. The cached VM and the current Java part are still
    // untouched at this point.
    if (!env) {
        return JNI_ERR;
    }
    cachedVm.store(vm);
    const JniClassPaths paths = jniClassPaths();
    // The exported symbols still reach the callbacks when the activity is not at this path.
    registerNatives(env, paths.activity.c_str());
    // The paths were copied out under their lock, so the constructor's class lookup runs without
    // holding it.
    setCurrentJavaPart(std::make_shared<JniJavaPart>(vm, paths.bridge));
    return kJniVersion;
}

JavaVM* jniJavaVm() {
    return cachedVm.load();
}

JniJavaPart::JniJavaPart(JavaVM* vm, const std::string& bridgeClassPath) : vm_(vm) {
    JNIEnv* env = jniEnvForThisThread(vm_);
    if (!env) {
        return;
    }
    jclass local = env->FindClass(bridgeClassPath.c_str());
    if (!local) {
        clearException(env);
        return;
    }
    // The local reference is valid only on this thread and during this native call. The global one
    // serves every thread and keeps the class loaded, which keeps the method ids valid.
    bridge_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!bridge_) {
        clearException(env);
        return;
    }
    sendMessage_ = findStaticMethod(env, bridge_, "sendMessage", "(I)V");
    getValue_ = findStaticMethod(env, bridge_, "getValue", "(I)I");
    onEvent_ =
        findStaticMethod(env, bridge_, "onEventNew", "(Ljava/lang/String;Ljava/lang/String;)V");
}

JniJavaPart::~JniJavaPart() {
    if (!bridge_) {
        return;
    }
    // No attaching here: a part released at process exit must not wake the VM up.
    void* env = nullptr;
    if (vm_->GetEnv(&env, kJniVersion) == JNI_OK) {
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(bridge_);
    }
}

void JniJavaPart::sendMessage(int code) {
    // The ids are looked up only after bridge_ is set, so a non-null id also proves the class is
    // there, and a thread is not attached for a call that would be dropped.
    JNIEnv* env = sendMessage_ ? jniEnvForThisThread(vm_) : nullptr;
    if (!env) {
        return;
    }
    env->CallStaticVoidMethod(bridge_, sendMessage_, static_cast<jint>(code));
    clearException(env);
}

int JniJavaPart::getValue(int code) {
    JNIEnv* env = getValue_ ? jniEnvForThisThread(vm_) : nullptr;
    if (!env) {
        return -1;
    }
    const jint value = env->CallStaticIntMethod(bridge_, getValue_, static_cast<jint>(code));
    // After a Java exception the returned number means nothing, so the exception check decides
    // before the value is used.
    return clearException(env) ? -1 : value;
}

void JniJavaPart::logEvent(const std::string& name, const std::string& value) {
    JNIEnv* env = onEvent_ ? jniEnvForThisThread(vm_) : nullptr;
    if (!env) {
        return;
    }
    jstring javaName = newJavaString(env, name);
    // The value text is made only if the name succeeded. Both references are deleted by hand
    // because a natively attached thread has no return to Java that would free them.
    jstring javaValue = javaName ? newJavaString(env, value) : nullptr;
    if (javaValue) {
        env->CallStaticVoidMethod(bridge_, onEvent_, javaName, javaValue);
        clearException(env);
        env->DeleteLocalRef(javaValue);
    }
    if (javaName) {
        env->DeleteLocalRef(javaName);
    }
}

} // namespace platform

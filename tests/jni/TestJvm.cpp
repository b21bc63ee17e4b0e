/*
 * Starts one JVM for the test process and calls static Java methods in it by class path, method
 * name and signature. Every call goes through env(), which creates the JVM on first use and then
 * asks for the calling thread's environment. Lookup failures and Java exceptions are reported as
 * test failures, and the value-returning helpers then fall back to an empty or false result.
 */
#include "TestJvm.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace testjvm {

JavaVM* vm() {
    // A function-local static is initialized once even with concurrent callers, which matters
    // because a second JVM cannot be created in the process.
    static JavaVM* created = [] {
        // The options hold bare pointers into this string, so it has to stay alive until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + MAHJONG_TEST_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // The sanitizers own the signals; the JVM keeps to what it cannot do without.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the JVM does not know makes creation fail instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* jvm = nullptr;
        void* mainEnv = nullptr;
        if (JNI_CreateJavaVM(&jvm, &mainEnv, &args) != JNI_OK) {
            std::abort();
        }
        return jvm;
    }();
    return created;
}

JNIEnv* env() {
    // Stays null when the calling thread is not attached; the thread that created the JVM is
    // attached by that creation.
    void* mainEnv = nullptr;
    vm()->GetEnv(&mainEnv, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(mainEnv);
}

namespace {

jclass findClass(JNIEnv* e, const char* classPath) {
    jclass cls = e->FindClass(classPath);
    EXPECT_NE(cls, nullptr) << classPath;
    return cls;
}

jobjectArray callArray(JNIEnv* e, jclass cls, const char* method) {
    jmethodID id = e->GetStaticMethodID(cls, method, "()[Ljava/lang/String;");
    EXPECT_NE(id, nullptr) << method;
    auto array = id ? static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, id)) : nullptr;
    EXPECT_FALSE(e->ExceptionCheck()) << method;
    return array;
}

} // namespace

std::vector<std::u16string> callStrings(const char* classPath, const char* method) {
    JNIEnv* e = env();
    std::vector<std::u16string> out;
    jclass cls = findClass(e, classPath);
    jobjectArray array = cls ? callArray(e, cls, method) : nullptr;
    const jsize count = array ? e->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        // JNI does not promise a terminating zero here, so the length comes from GetStringLength,
        // and the text is copied before the characters are released.
        const jchar* chars = e->GetStringChars(item, nullptr);
        out.emplace_back(reinterpret_cast<const char16_t*>(chars),
                         static_cast<size_t>(e->GetStringLength(item)));
        e->ReleaseStringChars(item, chars);
        // Freed per element, since a record can hold thousands of strings and local references
        // would otherwise pile up until control returns to Java.
        e->DeleteLocalRef(item);
    }
    e->DeleteLocalRef(array);
    e->DeleteLocalRef(cls);
    return out;
}

std::vector<std::string> callAsciiStrings(const char* classPath, const char* method) {
    std::vector<std::string> out;
    for (const std::u16string& text : callStrings(classPath, method)) {
        // Narrows each UTF-16 unit to one char, which keeps the text intact only for ASCII.
        out.emplace_back(text.begin(), text.end());
    }
    return out;
}

void callStaticVoid(const char* classPath, const char* method, const char* signature, int a,
                    int b) {
    JNIEnv* e = env();
    jclass cls = findClass(e, classPath);
    jmethodID id = cls ? e->GetStaticMethodID(cls, method, signature) : nullptr;
    // The fatal assertion returns at once, which works only in a void function; the
    // value-returning helpers use EXPECT and a fallback.
    ASSERT_NE(id, nullptr) << method;
    e->CallStaticVoidMethod(cls, id, static_cast<jint>(a), static_cast<jint>(b));
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
}

bool callStaticBool(const char* classPath, const char* method) {
    JNIEnv* e = env();
    jclass cls = findClass(e, classPath);
    jmethodID id = cls ? e->GetStaticMethodID(cls, method, "()Z") : nullptr;
    const bool result = id && e->CallStaticBooleanMethod(cls, id);
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
    return result;
}

} // namespace testjvm

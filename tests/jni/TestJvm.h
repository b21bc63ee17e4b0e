#pragma once

#include <jni.h>
#include <string>
#include <vector>

namespace testjvm {

/// The process's JVM on the built test classes, created on first use (a process gets one).
JavaVM* vm();
/// The main thread's environment of vm().
JNIEnv* env();

/// Calls a static String[] method without arguments and returns its strings as UTF-16.
std::vector<std::u16string> callStrings(const char* classPath, const char* method);
/// The same, for ASCII records.
std::vector<std::string> callAsciiStrings(const char* classPath, const char* method);
/// Calls a static method of signature `signature` whose arguments are the given ints.
void callStaticVoid(const char* classPath, const char* method, const char* signature, int a = 0,
                    int b = 0);
/// Calls a static boolean method without arguments.
bool callStaticBool(const char* classPath, const char* method);

} // namespace testjvm

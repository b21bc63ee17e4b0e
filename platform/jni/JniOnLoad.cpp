// The entry points of the shared library a Java app loads: the load hook and the activity's native
// callbacks under their exported names, for the activity class path the build was configured with.

#include "platform/NativeCallbacks.h"
#include "platform/jni/JniBridge.h"

#include <jni.h>

#define GAME_JNI_PASTE(activity, method) Java_##activity##_##method
#define GAME_JNI_NAME(activity, method) GAME_JNI_PASTE(activity, method)
#define GAME_JNI_EXPORT(method) GAME_JNI_NAME(MAHJONG_JNI_ACTIVITY_SYMBOL, method)

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return platform::onJniLoad(vm);
}

JNIEXPORT void JNICALL GAME_JNI_EXPORT(jniVideoWatched)(JNIEnv*, jobject) {
    platform::nativeVideoWatched();
}

JNIEXPORT void JNICALL GAME_JNI_EXPORT(jniVideoStatus)(JNIEnv*, jobject, jint status) {
    platform::nativeVideoStatus(status);
}

JNIEXPORT void JNICALL GAME_JNI_EXPORT(jniItemBought)(JNIEnv*, jobject, jint product) {
    platform::nativeItemBought(product);
}

JNIEXPORT void JNICALL GAME_JNI_EXPORT(jniOfferwallStatus)(JNIEnv*, jobject) {
    platform::nativeOfferwallStatus();
}

JNIEXPORT void JNICALL GAME_JNI_EXPORT(jniShowBigAd)(JNIEnv*, jobject) {
    platform::nativeShowBigAd();
}

} // extern "C"

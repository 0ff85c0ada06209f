#include "engine/audio/AudioEngine.h"
#include "jni/NativeEntries.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_pause(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_resume(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().stopBackgroundMusic(true);
}
}

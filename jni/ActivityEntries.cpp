#include <string>

#include "engine/audio/AudioEngine.h"
#include "jni/NativeEntries.h"
#include "svn/core/SaveDirectory.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_pause(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_resume(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(JNIEnv*, jobject,
                                                                          jstring directory) {
    setSerializationFileDir(directory != nullptr ? directory->utf8 : std::string());
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().stopBackgroundMusic(true);
}
}

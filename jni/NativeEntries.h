#pragma once

#include "jni/JniTypes.h"

// The native entries that the activity calls, exported under their Java names.
extern "C" {

// The library-load hook: keeps the virtual machine, answers the JNI version used.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The render surface was created or re-created with this size in pixels. The
// first call launches the application.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsRenderer_nativeInit(JNIEnv* env, jobject caller,
                                                                        jint width, jint height);

// The activity went to the background or came back: the background music pauses or resumes.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_pause(JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_resume(JNIEnv* env, jobject caller);

// The activity names its save directory; the game keeps it (see getSerializationFileDir). No
// directory keeps an empty one.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(JNIEnv* env, jobject caller,
                                                                          jstring directory);

// The process is about to end: the background music stops and its data is released.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(JNIEnv* env,
                                                                                     jobject caller);

// One report of a controller's thirteen buttons; the key code is the raw code
// that changed. Answers 6.
JNIEXPORT jint JNICALL Java_com_cindral_VTL_VantrelsOuya_updateController(
    JNIEnv* env, jobject caller, jint player, jboolean faceUp, jboolean faceDown, jboolean faceRight,
    jboolean faceLeft, jboolean dPadDown, jboolean dPadUp, jboolean dPadRight, jboolean dPadLeft, jboolean l1,
    jboolean l2, jboolean r1, jboolean r2, jboolean home, jint keyCode);

// One report of a controller's sticks (up positive) and analog triggers (0 to 1).
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
    JNIEnv* env, jobject caller, jint player, jfloat leftX, jfloat leftY, jfloat rightX, jfloat rightY,
    jfloat l2, jfloat r2);
}

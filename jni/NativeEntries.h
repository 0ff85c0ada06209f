#pragma once

#include "jni/JniTypes.h"
#include "svn/loop/ConsoleController.h"

// The native entries that the activity calls, exported under their Java names. The controller and
// sound entries live with the controller records (ConsoleController.h).
extern "C" {

// The library-load hook: keeps the virtual machine, answers the JNI version used.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The render surface was created or re-created with this size in pixels. The
// first call launches the application.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsRenderer_nativeInit(JNIEnv* env, jobject caller,
                                                                        jint width, jint height);

// The activity names its save directory; the game keeps it (see getSerializationFileDir). No
// directory keeps an empty one.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(JNIEnv* env, jobject caller,
                                                                          jstring directory);
}

#pragma once

#include <string>

#include "engine/base/JniTypes.h"

// The save directory the platform names. It is kept for whoever asks but is part of no path: saved
// files live in the engine's writable directory. Safe to set from another thread.
std::string getSerializationFileDir();
void setSerializationFileDir(const std::string& directory);

// The platform hands the save directory over through this entry.
extern "C" JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(JNIEnv* env,
                                                                                     jobject caller,
                                                                                     jstring directory);

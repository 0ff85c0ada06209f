/*
 * Hands the save directory named by the host to the game's serialization, with a null string taken
 * as empty.
 */
#include <string>

#include "jni/NativeEntries.h"
#include "svn/core/SaveDirectory.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(JNIEnv*, jobject,
                                                                          jstring directory) {
    setSerializationFileDir(directory != nullptr ? directory->utf8 : std::string());
}
}

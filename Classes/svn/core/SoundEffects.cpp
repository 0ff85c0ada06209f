/*
 * Hands a name to the shared audio engine after two guards: null asserts, an empty one returns
 * quietly.
 */
#include "svn/core/SoundEffects.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

void playSoundEffect(const char* fileName) {
    if (fileName == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    if (fileName[0] == '\0') {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(fileName, false);
}

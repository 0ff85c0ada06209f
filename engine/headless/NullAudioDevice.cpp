/*
 * Reports failure to open or play music, and gives every effect id 0.
 */
#include "engine/headless/NullAudioDevice.h"

namespace engine {

bool NullAudioDevice::open() {
    return false;
}

bool NullAudioDevice::playMusic(const std::string&, bool) {
    return false;
}

unsigned NullAudioDevice::playEffect(const std::string&, bool) {
    return 0;
}

}  // namespace engine

/*
 * Boxes a float in a new autoreleased object; keepers must retain it.
 */
#include "engine/data/Float.h"

namespace engine {

Float* Float::create(float value) {
    auto* number = new Float(value);
    number->autorelease();
    return number;
}

}  // namespace engine

/*
 * Boxes a bool in a new autoreleased object; keepers must retain it.
 */
#include "engine/data/Bool.h"

namespace engine {

Bool* Bool::create(bool value) {
    auto* flag = new Bool(value);
    flag->autorelease();
    return flag;
}

}  // namespace engine

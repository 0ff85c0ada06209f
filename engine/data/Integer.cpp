/*
 * Boxes an int in a new autoreleased object; keepers must retain it.
 */
#include "engine/data/Integer.h"

namespace engine {

Integer* Integer::create(int value) {
    auto* integer = new Integer(value);
    integer->autorelease();
    return integer;
}

}  // namespace engine

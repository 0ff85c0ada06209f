/*
 * Makes an empty, autoreleased dictionary with int keys; keepers must retain it.
 */
#include "engine/data/IntDictionary.h"

namespace engine {

IntDictionary* IntDictionary::create() {
    auto* dictionary = new IntDictionary();
    dictionary->autorelease();
    return dictionary;
}

}  // namespace engine

/*
 * Makes empty autoreleased dictionaries, and loads filled ones by passing the path to PropertyList
 * and accepting the result only if its root is a dictionary.
 */
#include "engine/data/Dictionary.h"

#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"

namespace engine {

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary* Dictionary::createWithContentsOfFile(const std::string& path) {
    Ref* root = PropertyList::readFile(path);
    // The property list reader has already logged why.
    if (root == nullptr) {
        return nullptr;
    }
    auto* dictionary = dynamic_cast<Dictionary*>(root);
    if (dictionary == nullptr) {
        log("property list %s: the root is not a dictionary", path.c_str());
    }
    return dictionary;
}

}  // namespace engine

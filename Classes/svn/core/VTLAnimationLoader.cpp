#include "svn/core/VTLAnimationLoader.h"

VTLAnimationLoader* VTLAnimationLoader::getSharedAnimationCache() {
    // Never destroyed: users keep sets without a reference until the process ends.
    static VTLAnimationLoader* loader = new VTLAnimationLoader();
    return loader;
}

VTLAnimationSet* VTLAnimationLoader::animationSetWithName(const std::string& prefix,
                                                          const std::string& fileName) {
    return getSharedAnimationCache()->setForFile(prefix, fileName);
}

VTLAnimationLoader::VTLAnimationLoader() : sets_(engine::Dictionary::create()) {}

VTLAnimationLoader::~VTLAnimationLoader() = default;

VTLAnimationSet* VTLAnimationLoader::setForFile(const std::string& prefix, const std::string& fileName) {
    if (auto* set = sets_->objectForKeyAs<VTLAnimationSet>(fileName)) {
        return set;
    }
    // Failed files are kept too, as empty sets: nothing is read or logged twice.
    auto* set = new VTLAnimationSet(prefix, fileName);
    set->autorelease();
    sets_->setObject(set, fileName);
    return set;
}

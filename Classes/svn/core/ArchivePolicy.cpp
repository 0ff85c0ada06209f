/*
 * Keeps the allowed types as bits indexed by type number, set while a policy is made and read by
 * allows. A listed number outside the factory's range is ignored.
 */
#include "svn/core/ArchivePolicy.h"

#include "svn/core/ObjectFactory.h"

namespace {

bool isTypeNumber(int type) {
    return type >= ObjectFactory::kFirstType && type <= ObjectFactory::kLastType;
}

}  // namespace

ArchivePolicy::ArchivePolicy(int rootType, std::initializer_list<int> allowedTypes, std::size_t maxBytes,
                             std::size_t maxRecords)
    : rootType_(rootType), maxBytes_(maxBytes), maxRecords_(maxRecords) {
    for (int type : allowedTypes) {
        if (isTypeNumber(type)) {
            allowed_.set(static_cast<std::size_t>(type));
        }
    }
    if (isTypeNumber(rootType)) {
        allowed_.set(static_cast<std::size_t>(rootType));
    }
}

ArchivePolicy ArchivePolicy::forSettings() {
    return ArchivePolicy(19, {24}, kSettingsMaxBytes, kSettingsMaxRecords);
}

ArchivePolicy ArchivePolicy::forRunFile() {
    ArchivePolicy policy(kLevelType, {}, kRunFileMaxBytes, kRunFileMaxRecords);
    // Works by exclusion: a type added to the factory's range is allowed in run files unless the
    // test below names it.
    for (int type = ObjectFactory::kFirstType; type <= ObjectFactory::kLastType; ++type) {
        if (type != 19 && type != 24 && type != 33) {
            policy.allowed_.set(static_cast<std::size_t>(type));
        }
    }
    return policy;
}

// The range test must come first, since a file can name a huge type and bitset's test throws for
// 64 or more.
bool ArchivePolicy::allows(int type) const {
    return isTypeNumber(type) && allowed_.test(static_cast<std::size_t>(type));
}

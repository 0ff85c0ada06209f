#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

// The parts for a sequence or a spawn: a trailing nullptr ends the list; an
// empty list or a missing part gives one log line and an empty result.
inline std::vector<FiniteTimeAction*> actionListParts(std::initializer_list<FiniteTimeAction*> actions,
                                                      const char* owner) {
    std::vector<FiniteTimeAction*> parts(actions);
    if (!parts.empty() && parts.back() == nullptr) {
        parts.pop_back();
    }
    if (parts.empty()) {
        log("%s: no actions given", owner);
        return {};
    }
    auto missing = std::find(parts.begin(), parts.end(), nullptr);
    if (missing != parts.end()) {
        log("%s: action %zu of %zu is missing", owner, static_cast<std::size_t>(missing - parts.begin()) + 1,
            parts.size());
        return {};
    }
    return parts;
}

}  // namespace engine

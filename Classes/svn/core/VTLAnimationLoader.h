#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "svn/core/VTLAnimationSet.h"

// The process-wide store of animation sets, one per ".anim" file name. A set is parsed on the first
// request for its file and kept until the process ends, so callers may hold it without a reference.
class VTLAnimationLoader : public engine::Ref {
public:
    // The process's loader, made on first use and never destroyed.
    static VTLAnimationLoader* getSharedAnimationCache();

    // The set of the file `fileName` + ".anim", never none. The file name alone is the key, compared
    // exactly: the prefix of the first request for a file names the frames of its set, and later
    // requests with another prefix get that same set.
    static VTLAnimationSet* animationSetWithName(const std::string& prefix, const std::string& fileName);

    ~VTLAnimationLoader() override;

private:
    VTLAnimationLoader();

    VTLAnimationSet* setForFile(const std::string& prefix, const std::string& fileName);

    engine::RefPtr<engine::Dictionary> sets_;
};

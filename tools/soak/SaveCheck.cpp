/*
 * Starts a headless game on a save folder, has it load the settings and the run save, and collects
 * what went wrong. Besides the load results it compares the folder's file names before and after,
 * since a file the game rejects shows up under a new name. The host must be gone before the second
 * listing, which its own scope ensures.
 */
#include "tools/soak/SaveCheck.h"

#include <filesystem>
#include <set>

#include "jni/Host.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLMapArchiver.h"

namespace {

// The files of the folder whose names hold the marker.
std::set<std::string> filesNamed(const std::string& folder, const std::string& marker) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(marker) != std::string::npos) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace

SaveCheck SaveCheck::run(const std::string& saveDirectory, const std::string& resourceDirectory) {
    SaveCheck check;
    // Taken before the host starts, so files set aside by earlier runs are not blamed on this one.
    const std::set<std::string> setAsideBefore = filesNamed(saveDirectory, ".bad");
    HostOptions options;
    options.headless = true;
    options.seed = 1;
    options.saveDirectory = saveDirectory;
    options.resourceDirectory = resourceDirectory;
    {
        Host host(options);
        if (!host.start()) {
            check.problems_.push_back("the host did not start: " + host.getStartProblem());
            // Without a host nothing was loaded, so the file name checks are skipped too.
            return check;
        }
        host.runFrame();
        getGameSettings();
        // A folder without a run save is no problem; loading is tried only when there is one.
        if (VTLMap::saveDataExists() && VTLMapArchiver::loadMap() == nullptr) {
            check.problems_.push_back("the run save does not restore");
        }
        VTLMap::destroySharedMap();
    }
    resetGameSettings();
    for (const std::string& name : filesNamed(saveDirectory, ".bad")) {
        if (setAsideBefore.count(name) == 0) {
            check.problems_.push_back("set aside as unreadable: " + name);
        }
    }
    // Not compared with an earlier listing: a temporary file counts even if it was there before
    // the start.
    for (const std::string& name : filesNamed(saveDirectory, ".tmp-")) {
        check.problems_.push_back("temporary file left: " + name);
    }
    return check;
}

std::string SaveCheck::summary() const {
    if (problems_.empty()) {
        return "intact";
    }
    std::string text;
    for (const std::string& problem : problems_) {
        text += (text.empty() ? "" : "; ") + problem;
    }
    return text;
}

/*
 * Writes the shared level to the run file and restores it from there. Saving first makes sure the
 * layout is on disk, then serializes the map itself. Loading drops the current shared level, reads
 * the archive under the run policy and lets the map finish its own setup; if either of those last
 * two steps fails, the level is destroyed and the file is renamed out of the way.
 */
#include "svn/world/VTLMapArchiver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/world/VTLMap.h"

bool VTLMapArchiver::saveMap() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        engine::log("Map: there is no level to save");
        return false;
    }
    const engine::RefPtr<VTLMap> saved(map);
    if (map->layoutNeedsWriting() && !map->writeLayoutFile()) {
        engine::log("Map: no run is saved, since it could not be paired with its layout");
        return false;
    }
    const bool written = serializeObjectToFile(map, VTLMap::kRunSaveFile);
    // Runs after a failed write too, so the staged entries are forgotten whatever the result.
    map->clearStaged();
    return written;
}

VTLMap* VTLMapArchiver::loadMap() {
    VTLMap::destroySharedMap();
    if (!VTLMap::saveDataExists()) {
        return nullptr;
    }
    const ArchiveRead read = readArchiveFile(VTLMap::kRunSaveFile, ArchivePolicy::forRunFile());
    auto* map = dynamic_cast<VTLMap*>(read.root);
    // The cast gives null both for a missing root and for a root of another type.
    if (map == nullptr) {
        engine::log("Map: the saved run \"%s\" could not be restored", VTLMap::kRunSaveFile);
        // Reading can already have made a level shared before it failed, so a partly restored one
        // is released here.
        VTLMap::destroySharedMap();
        setAsideRunFile();
        return nullptr;
    }
    map->setArchiveId(-1);
    if (!map->postLoadInit()) {
        VTLMap::destroySharedMap();
        setAsideRunFile();
        return nullptr;
    }
    return map;
}

void VTLMapArchiver::setAsideRunFile() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + VTLMap::kRunSaveFile;
    const std::string setAside = path + ".bad";
    if (std::rename(path.c_str(), setAside.c_str()) != 0) {
        engine::log("Map: the saved run could not be set aside as \"%s\" (%s)", setAside.c_str(),
                    std::strerror(errno));
        return;
    }
    engine::log("Map: the saved run is kept as \"%s\"; a new level is built", setAside.c_str());
}

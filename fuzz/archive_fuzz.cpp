#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/WorldSerializeableTypes.h"

// Saved files come from outside: any bytes must restore a graph or give none, never crash or hang.
// Each input is read as a settings file, as a file of core and turn-action types, as a monster with
// what it carries (a boss with its script), and as a boss arena's tile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerMetaSerializeableTypes();
        registerItemsSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerWorldSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    restoreObjectFromArchiveText(text, ArchivePolicy::forSettings());
    restoreObjectFromArchiveText(text, ArchivePolicy(30, {29, 37, 58, 59}));
    restoreObjectFromArchiveText(
        text, ArchivePolicy(34, {2, 8, 10, 17, 20, 26, 29, 30, 32, 37, 45, 47, 51, 54, 55, 58, 59}));
    restoreObjectFromArchiveText(text, ArchivePolicy(9, {29, 30}));
    restoreObjectFromArchiveText(text, ArchivePolicy(21, {29, 30}));
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}

#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "svn/core/ArchivePolicy.h"

// How reading a saved file went.
enum class ArchiveReadOutcome {
    Restored,
    // No such file.
    Missing,
    // The file is there but could not be read (a read error, not damage): it is worth keeping.
    Unreadable,
    // The file was read and refused: too large, too many records, or not a well-formed graph.
    Refused,
};

struct ArchiveRead {
    ArchiveReadOutcome outcome = ArchiveReadOutcome::Missing;
    // Record 1, autoreleased, when restored.
    engine::Ref* root = nullptr;
};

// Rebuilds the graph saved in the file of this name in the writable directory and gives its root
// (record 1), autoreleased: a caller that keeps it takes its own reference.
//
// A file larger than the policy allows is refused by its size before it is read. The whole file is
// checked before anything is built: no more records than the policy allows, every record well formed,
// every type registered and allowed by the policy, every referenced id present, no cycle, the root of
// the policy's type. Any failure logs one line, builds nothing and gives none; so does a missing file.
// Objects are then built children first, lowest ready id first. The tables of a restore are its own,
// so a restore started inside another one does not disturb it.
ArchiveRead readArchiveFile(const std::string& name, const ArchivePolicy& policy);
// The root of `readArchiveFile`, or none.
engine::Ref* restoreObjectFromArchive(const std::string& name, const ArchivePolicy& policy);

// The same from archive text already in memory (tests, fuzzing, benchmarks).
engine::Ref* restoreObjectFromArchiveText(std::string_view text, const ArchivePolicy& policy);

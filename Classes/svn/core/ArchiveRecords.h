#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "svn/core/ArchivePolicy.h"

// One key line of a record, parsed.
struct ArchiveEntry {
    enum class Kind { Text, Reference, Array, Dictionary };
    Kind kind = Kind::Text;
    std::string key;
    // Text: the decoded value.
    std::string text;
    // Reference: the record it names.
    int reference = 0;
    // Array and Dictionary: the elements in order (names empty for an array).
    std::vector<std::pair<std::string, int>> elements;
};

// One record of an archive file, checked: its head, where its key lines stand and every record it
// refers to.
struct ArchiveRecord {
    int id = 0;
    int type = 0;
    // The key lines as they stand in the text read, which must outlive the record.
    std::string_view body;
    // Every id named by the end line and by the key lines, in no particular order, repeats included.
    std::vector<int> references;
};

// An archive text split into records and checked as a whole, before anything is built. Besides the
// policy's limits, no record may hold more than ArchivePolicy::kMaxKeyLinesPerRecord key lines, nor a
// block more elements than the file may hold records.
class ArchiveRecords {
public:
    // The records in build order (each after every record it refers to, lowest ready id first), or
    // none, with one log line, when the text or its graph is refused.
    static std::optional<std::vector<ArchiveRecord>> parseAndOrder(std::string_view text,
                                                                   const ArchivePolicy& policy);
    // The key lines of a record that `parseAndOrder` gave, parsed.
    static std::vector<ArchiveEntry> entriesOf(const ArchiveRecord& record);
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VTLSerializeableObject;

// The state of one save: the records built so far and the ids given out. Ids are handed out depth
// first with the root as 1; a record is added when its object is finished, so children come before
// the objects that refer to them and the root comes last. Whether an object is already written is
// decided by this save alone (each save marks the objects it writes with a number of its own), so
// saving the same graph twice gives the same text. Writing takes time in proportion to the text: no
// table of objects is searched, the buffers of open records are kept for the next records, and the
// file text grows four times at a time.
//
// While `buildArchiveText` runs, the writer is the one the serialize… operations of
// VTLSerializeableObject write into; a save started inside another save gets its own writer and
// gives the outer save its marks back when it ends.
class ArchiveWriter {
public:
    ArchiveWriter() = default;
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // The whole file text for the graph under the root.
    std::string buildArchiveText(VTLSerializeableObject* root);

    // The writer of the save now running, or none.
    static ArchiveWriter* current();

    // Writes the object's record when this save has not written it yet; gives its id either way.
    int addObjectToArchive(VTLSerializeableObject* object);
    // Appends one key line (its line feed included) to the record being built.
    void appendLine(const std::string& line);
    // Notes a reference of the record being built, for its end line.
    void appendChildId(int id);

    // The archive text also goes to standard output; on by default, tests and benchmarks turn it off.
    static void setEchoToStandardOutput(bool echo);
    static bool isEchoingToStandardOutput();

private:
    struct OpenRecord {
        std::string text;
        std::vector<int> childIds;
    };
    // What an object carried before this save marked it, for a save inside another one.
    struct EarlierMark {
        VTLSerializeableObject* object;
        std::uint64_t save;
        int archiveId;
    };

    OpenRecord* innermostRecord();
    void closeRecord();
    void giveBackEarlierMarks();

    std::uint64_t save_ = 0;
    int nextId_ = 0;
    // Records by depth, the innermost open one at `depth_ - 1`; the deeper ones wait for reuse.
    std::vector<OpenRecord> openRecords_;
    std::size_t depth_ = 0;
    bool insideAnotherSave_ = false;
    std::vector<EarlierMark> earlierMarks_;
    std::string archiveText_;
};

// Writes the graph under the root to the writable directory under this name, replacing the old file
// only once the new one is complete. False, with a log line, when the file could not be written; the
// old file is then left as it was. The text is echoed to standard output either way (when echoing).
bool serializeObjectToFile(VTLSerializeableObject* root, const std::string& name);

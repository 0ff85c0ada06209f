#include "svn/core/ArchiveWriter.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchiveText.h"
#include "svn/core/VTLSerializeableObject.h"

namespace {

// The writers of the saves now running, innermost last.
std::vector<ArchiveWriter*>& runningWriters() {
    static std::vector<ArchiveWriter*> writers;
    return writers;
}

// Every save takes the next number, so marks left by earlier saves never match a new one.
std::uint64_t& lastSaveNumber() {
    static std::uint64_t number = 0;
    return number;
}

// Texts grow four times at a time: a large file is then copied a few times as it grows rather than a
// dozen, and the room it does not fill is never touched.
void reserveFor(std::string& text, std::size_t more) {
    const std::size_t needed = text.size() + more;
    if (needed > text.capacity()) {
        text.reserve(std::max(needed, 4 * text.capacity()));
    }
}

bool& echoSetting() {
    static bool echo = true;
    return echo;
}

}  // namespace

std::string ArchiveWriter::buildArchiveText(VTLSerializeableObject* root) {
    save_ = ++lastSaveNumber();
    nextId_ = 0;
    depth_ = 0;
    archiveText_.clear();
    insideAnotherSave_ = current() != nullptr;
    earlierMarks_.clear();
    if (root != nullptr) {
        runningWriters().push_back(this);
        addObjectToArchive(root);
        runningWriters().pop_back();
    }
    giveBackEarlierMarks();
    return std::move(archiveText_);
}

ArchiveWriter* ArchiveWriter::current() {
    return runningWriters().empty() ? nullptr : runningWriters().back();
}

int ArchiveWriter::addObjectToArchive(VTLSerializeableObject* object) {
    if (object->writtenBySave_ == save_) {
        return object->archiveId_;
    }
    if (insideAnotherSave_) {
        earlierMarks_.push_back({object, object->writtenBySave_, object->archiveId_});
    }
    // Marked before its keys are written, so an object reached again from inside itself is referred
    // to by its id instead of being written without end.
    const int id = ++nextId_;
    object->writtenBySave_ = save_;
    object->archiveId_ = id;

    if (depth_ == openRecords_.size()) {
        openRecords_.emplace_back();
    }
    OpenRecord& opened = openRecords_[depth_++];
    opened.text.clear();
    opened.childIds.clear();
    appendArchiveInt(opened.text, id);
    opened.text += ':';
    appendArchiveInt(opened.text, object->getSerializeableType());
    opened.text += "{\n";
    object->serializeCustomData();
    closeRecord();
    return id;
}

// Moves the innermost record, with its end line ("}," without references, "}2,4," with them), to
// the file text.
void ArchiveWriter::closeRecord() {
    const OpenRecord& record = openRecords_[--depth_];
    reserveFor(archiveText_, record.text.size() + 16 + 12 * record.childIds.size());
    archiveText_ += record.text;
    archiveText_ += '}';
    for (std::size_t index = 0; index < record.childIds.size(); ++index) {
        if (index > 0) {
            archiveText_ += ',';
        }
        appendArchiveInt(archiveText_, record.childIds[index]);
    }
    archiveText_ += ",\n";
}

void ArchiveWriter::giveBackEarlierMarks() {
    for (auto mark = earlierMarks_.rbegin(); mark != earlierMarks_.rend(); ++mark) {
        mark->object->writtenBySave_ = mark->save;
        mark->object->archiveId_ = mark->archiveId;
    }
    earlierMarks_.clear();
}

ArchiveWriter::OpenRecord* ArchiveWriter::innermostRecord() {
    return depth_ > 0 ? &openRecords_[depth_ - 1] : nullptr;
}

void ArchiveWriter::appendLine(const std::string& line) {
    if (OpenRecord* record = innermostRecord()) {
        reserveFor(record->text, line.size());
        record->text += line;
    }
}

void ArchiveWriter::appendChildId(int id) {
    if (OpenRecord* record = innermostRecord()) {
        record->childIds.push_back(id);
    }
}

void ArchiveWriter::setEchoToStandardOutput(bool echo) {
    echoSetting() = echo;
}

bool ArchiveWriter::isEchoingToStandardOutput() {
    return echoSetting();
}

bool serializeObjectToFile(VTLSerializeableObject* root, const std::string& name) {
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(root);
    if (ArchiveWriter::isEchoingToStandardOutput()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.writeFileAtomically(files.getWritablePath() + name, text)) {
        engine::log("could not save \"%s\": the previous file is kept", name.c_str());
        return false;
    }
    return true;
}

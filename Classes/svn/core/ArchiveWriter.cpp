#include "svn/core/ArchiveWriter.h"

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

bool& echoSetting() {
    static bool echo = true;
    return echo;
}

}  // namespace

std::string ArchiveWriter::buildArchiveText(VTLSerializeableObject* root) {
    nextId_ = 0;
    writtenIds_.clear();
    openRecords_.clear();
    archiveText_.clear();
    if (root != nullptr) {
        runningWriters().push_back(this);
        addObjectToArchive(root);
        runningWriters().pop_back();
    }
    return std::move(archiveText_);
}

ArchiveWriter* ArchiveWriter::current() {
    return runningWriters().empty() ? nullptr : runningWriters().back();
}

int ArchiveWriter::addObjectToArchive(VTLSerializeableObject* object) {
    // Entered before its keys are written, so an object reached again from inside itself is referred
    // to by its id instead of being written without end.
    auto [found, isNew] = writtenIds_.try_emplace(object, 0);
    if (!isNew) {
        return found->second;
    }
    const int id = ++nextId_;
    found->second = id;
    object->setArchiveId(id);

    OpenRecord& opened = openRecords_.emplace_back();
    appendArchiveInt(opened.text, id);
    opened.text += ':';
    appendArchiveInt(opened.text, object->getSerializeableType());
    opened.text += "{\n";
    object->serializeCustomData();

    OpenRecord record = std::move(openRecords_.back());
    openRecords_.pop_back();
    // The end line: "}," without references, "}2,4," with them.
    record.text += '}';
    for (std::size_t index = 0; index < record.childIds.size(); ++index) {
        if (index > 0) {
            record.text += ',';
        }
        appendArchiveInt(record.text, record.childIds[index]);
    }
    record.text += ",\n";
    archiveText_ += record.text;
    return id;
}

void ArchiveWriter::appendLine(const std::string& line) {
    if (!openRecords_.empty()) {
        openRecords_.back().text += line;
    }
}

void ArchiveWriter::appendChildId(int id) {
    if (!openRecords_.empty()) {
        openRecords_.back().childIds.push_back(id);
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

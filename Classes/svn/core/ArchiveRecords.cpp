#include "svn/core/ArchiveRecords.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/base/Log.h"
#include "svn/core/ArchiveText.h"
#include "svn/core/ObjectFactory.h"

namespace {

// The lines of a text, read one at a time so that a text of many lines costs no list of them. A line
// feed ends a line; one carriage return before it is dropped, so CRLF files read as LF ones.
class LineCursor {
public:
    struct Mark {
        std::size_t offset = 0;
        std::size_t lineNumber = 0;
    };

    explicit LineCursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_.offset >= text_.size(); }
    std::string_view next() {
        const std::size_t end = std::min(text_.find('\n', at_.offset), text_.size());
        std::string_view line = text_.substr(at_.offset, end - at_.offset);
        at_.offset = end + 1;
        ++at_.lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }
    // The number of the line `next` gave last, counting from 1.
    std::size_t lineNumber() const { return at_.lineNumber; }
    Mark mark() const { return at_; }
    void rewind(Mark mark) { at_ = mark; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    Mark at_;
};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// A whole run of decimal digits as a number, saturating at INT_MAX + 1 so that overflow is visible.
std::optional<long long> readDigits(std::string_view digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    long long value = 0;
    for (char digit : digits) {
        value = std::min<long long>(value * 10 + (digit - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    return value;
}

// A record id: decimal digits only, 1 to INT_MAX.
std::optional<int> readId(std::string_view digits) {
    std::optional<long long> value = readDigits(digits);
    if (!value || *value < 1 || *value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// "ID:TYPE{" with both numbers in decimal. A type beyond the int range is kept as one no table holds.
bool readHead(std::string_view line, ArchiveRecord& record) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.size() < colon + 3 || line.back() != '{') {
        return false;
    }
    std::optional<int> id = readId(line.substr(0, colon));
    std::optional<long long> type = readDigits(line.substr(colon + 1, line.size() - colon - 2));
    if (!id || !type) {
        return false;
    }
    record.id = *id;
    record.type = static_cast<int>(std::min<long long>(*type, INT_MAX));
    return true;
}

// "}IDS,": each piece ended by ',' is an id; a text without any ',' is one id; "}" and "}," name none.
bool readEndLine(std::string_view line, ArchiveRecord& record) {
    std::string_view rest = line.substr(1);
    if (rest.empty() || rest == ",") {
        return true;
    }
    if (rest.find(',') == std::string_view::npos) {
        std::optional<int> id = readId(rest);
        if (!id) {
            return false;
        }
        record.references.push_back(*id);
        return true;
    }
    std::size_t start = 0;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',', start)) {
        std::optional<int> id = readId(rest.substr(start, comma - start));
        if (!id) {
            return false;
        }
        record.references.push_back(*id);
        start = comma + 1;
    }
    return true;
}

// "##::ID" in an array block, "##NAME:::ID" in a dictionary block.
bool readBlockElement(std::string_view line, bool named, ArchiveEntry& entry) {
    if (!line.starts_with("##")) {
        return false;
    }
    std::string_view body = line.substr(2);
    std::size_t marker = named ? body.find(":::") : (body.starts_with("::") ? 0 : std::string_view::npos);
    if (marker == std::string_view::npos) {
        return false;
    }
    std::optional<int> id = readId(body.substr(marker + (named ? 3 : 2)));
    if (!id) {
        return false;
    }
    entry.elements.emplace_back(named ? unescapeArchiveText(body.substr(0, marker)) : std::string(), *id);
    return true;
}

// Reads records, or the key lines of one record already read. A first reading checks every line and
// keeps of each record only its head, where its key lines stand and what it refers to, so that a
// large file costs little before it is accepted; the key lines are parsed again, one record at a
// time, when its object is built.
class RecordParser {
public:
    RecordParser(std::string_view text, std::size_t maxRecords) : lines_(text), maxRecords_(maxRecords) {}

    // False, with the reason in `failure_`, when a line breaks the record forms or the file holds more
    // than its limits allow.
    bool parse(std::vector<ArchiveRecord>& records) {
        while (!lines_.atEnd()) {
            std::string_view head = lines_.next();
            const std::size_t headLine = lines_.lineNumber();
            if (records.size() == maxRecords_) {
                failure_ =
                    "it holds more than the " + std::to_string(maxRecords_) + " records this file may hold";
                return false;
            }
            ArchiveRecord record;
            if (!readHead(head, record)) {
                return fail("a bad record head", headLine);
            }
            std::optional<bool> complete = parseBody(record);
            if (!complete.has_value()) {
                return false;
            }
            if (!*complete) {
                // Lines after the last complete record are a cut-off record: dropped.
                engine::log("archive: the record at line %zu is cut off and dropped", headLine);
                return true;
            }
            records.push_back(std::move(record));
        }
        return true;
    }

    // Every key line of an accepted record's body, quietly: its faults were told when it was read.
    std::vector<ArchiveEntry> entries() {
        std::vector<ArchiveEntry> entries;
        entries_ = &entries;
        quiet_ = true;
        ArchiveRecord record;
        while (!lines_.atEnd()) {
            parseKeyLine(record);
        }
        entries_ = nullptr;
        return entries;
    }

    const std::string& failure() const { return failure_; }

private:
    // True when the end line was reached, false when the lines ran out first, none on a bad line.
    std::optional<bool> parseBody(ArchiveRecord& record) {
        const std::size_t bodyStart = lines_.mark().offset;
        std::size_t keyLines = 0;
        while (!lines_.atEnd()) {
            const LineCursor::Mark before = lines_.mark();
            std::string_view line = lines_.next();
            if (!line.empty() && line.front() == '}') {
                record.body = lines_.text().substr(bodyStart, before.offset - bodyStart);
                if (!readEndLine(line, record)) {
                    fail("a bad end line", lines_.lineNumber());
                    return std::nullopt;
                }
                return true;
            }
            if (++keyLines > ArchivePolicy::kMaxKeyLinesPerRecord) {
                fail("more key lines than a record may hold", lines_.lineNumber());
                return std::nullopt;
            }
            lines_.rewind(before);
            if (!parseKeyLine(record)) {
                return std::nullopt;
            }
        }
        return false;
    }

    void keep(ArchiveEntry&& entry) {
        if (entries_ != nullptr) {
            entries_->push_back(std::move(entry));
        }
    }

    void logSkippedKeyLine(std::size_t lineNumber) const {
        if (!quiet_) {
            engine::log("archive: key line %zu has no ':' and is skipped", lineNumber);
        }
    }

    // Key lines, by the first rule that fits: a reference ('>'), a block ('{'), a text value.
    bool parseKeyLine(ArchiveRecord& record) {
        std::string_view line = lines_.next();
        const std::size_t lineNumber = lines_.lineNumber();
        if (line.empty() || line.front() != '#') {
            return fail("a key line without '#'", lineNumber);
        }
        ArchiveEntry entry;
        if (std::size_t arrow = line.find('>'); arrow != std::string_view::npos) {
            std::optional<int> id = readId(line.substr(arrow + 1));
            if (!id) {
                return fail("a bad reference", lineNumber);
            }
            record.references.push_back(*id);
            if (entries_ != nullptr) {
                entry.kind = ArchiveEntry::Kind::Reference;
                entry.key = std::string(line.substr(1, arrow - 1));
                entry.reference = *id;
                keep(std::move(entry));
            }
            return true;
        }
        std::size_t colon = line.find(':');
        if (line.find('{') != std::string_view::npos) {
            return parseBlock(record, line, colon, lineNumber);
        }
        if (colon == std::string_view::npos) {
            logSkippedKeyLine(lineNumber);
            return true;
        }
        if (entries_ != nullptr) {
            entry.key = std::string(line.substr(1, colon - 1));
            entry.text = unescapeArchiveText(line.substr(colon + 1));
            keep(std::move(entry));
        }
        return true;
    }

    // The block runs to the first line holding '}' (that line included), or to the record's end line.
    bool parseBlock(ArchiveRecord& record, std::string_view opening, std::size_t colon,
                    std::size_t lineNumber) {
        const LineCursor::Mark first = lines_.mark();
        LineCursor::Mark last = first;
        bool named = false;
        bool closedByItsOwnLine = false;
        std::size_t elements = 0;
        while (!lines_.atEnd()) {
            last = lines_.mark();
            std::string_view line = lines_.next();
            if (line.find('}') != std::string_view::npos) {
                closedByItsOwnLine = line.front() != '}';
                break;
            }
            if (++elements > maxRecords_) {
                return fail("a block of more elements than the file may hold records", lineNumber);
            }
            named = named || line.find(":::") != std::string_view::npos;
            last = lines_.mark();
        }
        const LineCursor::Mark resume = closedByItsOwnLine ? lines_.mark() : last;
        if (!closedByItsOwnLine && !quiet_) {
            engine::log("archive: the block at line %zu has no closing line", lineNumber);
        }
        ArchiveEntry entry;
        entry.kind = named ? ArchiveEntry::Kind::Dictionary : ArchiveEntry::Kind::Array;
        lines_.rewind(first);
        while (lines_.mark().offset < last.offset) {
            if (!readBlockElement(lines_.next(), named, entry)) {
                return fail("a bad block element", lines_.lineNumber());
            }
            record.references.push_back(entry.elements.back().second);
        }
        lines_.rewind(resume);
        if (colon == std::string_view::npos) {
            logSkippedKeyLine(lineNumber);
            return true;
        }
        entry.key = std::string(opening.substr(1, colon - 1));
        keep(std::move(entry));
        return true;
    }

    bool fail(const char* what, std::size_t lineNumber) {
        failure_ = std::string(what) + " at line " + std::to_string(lineNumber);
        return false;
    }

    LineCursor lines_;
    std::size_t maxRecords_;
    // Where parsed key lines go; none while the file is only being checked.
    std::vector<ArchiveEntry>* entries_ = nullptr;
    bool quiet_ = false;
    std::string failure_;
};

// The checks of the whole file; the reason for refusing it, or "" when it passes.
std::string checkRecords(const std::vector<ArchiveRecord>& records,
                         const std::unordered_map<int, std::size_t>& indexById, const ArchivePolicy& policy) {
    int levelRecords = 0;
    for (const ArchiveRecord& record : records) {
        if (record.type == ArchivePolicy::kLevelType && (++levelRecords > 1 || record.id != 1)) {
            return "the level may stand only once, as record 1";
        }
        if (!policy.allows(record.type)) {
            return "type " + std::to_string(record.type) + " is not allowed in this file";
        }
        if (!ObjectFactory::getInstance().isRegistered(record.type)) {
            return "type " + std::to_string(record.type) + " is not registered";
        }
        for (int id : record.references) {
            if (indexById.find(id) == indexById.end()) {
                return "record " + std::to_string(record.id) + " refers to a missing record " +
                       std::to_string(id);
            }
        }
    }
    auto root = indexById.find(1);
    if (root == indexById.end()) {
        return "there is no record 1";
    }
    if (records[root->second].type != policy.getRootType()) {
        return "record 1 is of type " + std::to_string(records[root->second].type) + ", not " +
               std::to_string(policy.getRootType());
    }
    return "";
}

// Kahn's algorithm on a min-heap: always the lowest id whose references are all built. Indexes into
// `records`, or fewer than all of them when a cycle keeps some from ever being ready.
std::vector<std::size_t> buildOrder(std::vector<ArchiveRecord>& records,
                                    const std::unordered_map<int, std::size_t>& indexById) {
    std::vector<std::vector<std::size_t>> dependents(records.size());
    std::vector<std::size_t> waitingFor(records.size());
    std::priority_queue<std::pair<int, std::size_t>, std::vector<std::pair<int, std::size_t>>, std::greater<>>
        ready;
    for (std::size_t index = 0; index < records.size(); ++index) {
        std::vector<int> needed = records[index].references;
        std::sort(needed.begin(), needed.end());
        needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
        waitingFor[index] = needed.size();
        for (int id : needed) {
            dependents[indexById.at(id)].push_back(index);
        }
        if (needed.empty()) {
            ready.emplace(records[index].id, index);
        }
    }
    std::vector<std::size_t> order;
    order.reserve(records.size());
    while (!ready.empty()) {
        std::size_t index = ready.top().second;
        ready.pop();
        order.push_back(index);
        for (std::size_t dependent : dependents[index]) {
            if (--waitingFor[dependent] == 0) {
                ready.emplace(records[dependent].id, dependent);
            }
        }
    }
    return order;
}

std::nullopt_t refuse(const std::string& reason) {
    engine::log("archive refused: %s; nothing restored", reason.c_str());
    return std::nullopt;
}

}  // namespace

std::vector<ArchiveEntry> ArchiveRecords::entriesOf(const ArchiveRecord& record) {
    return RecordParser(record.body, std::numeric_limits<std::size_t>::max()).entries();
}

std::optional<std::vector<ArchiveRecord>> ArchiveRecords::parseAndOrder(std::string_view text,
                                                                        const ArchivePolicy& policy) {
    std::vector<ArchiveRecord> parsed;
    RecordParser parser(text, policy.getMaxRecords());
    if (!parser.parse(parsed)) {
        return refuse(parser.failure());
    }
    // A later record under the same id replaces the earlier one; the level rule still sees both.
    std::vector<ArchiveRecord> records;
    std::unordered_map<int, std::size_t> indexById;
    records.reserve(parsed.size());
    indexById.reserve(parsed.size());
    int levelRecords = 0;
    for (ArchiveRecord& record : parsed) {
        levelRecords += record.type == ArchivePolicy::kLevelType ? 1 : 0;
        auto [found, isNew] = indexById.try_emplace(record.id, records.size());
        if (isNew) {
            records.push_back(std::move(record));
        } else {
            records[found->second] = std::move(record);
        }
    }
    if (levelRecords > 1) {
        return refuse("the level may stand only once, as record 1");
    }
    if (std::string reason = checkRecords(records, indexById, policy); !reason.empty()) {
        return refuse(reason);
    }
    std::vector<std::size_t> order = buildOrder(records, indexById);
    if (order.size() != records.size()) {
        return refuse("the references form a cycle");
    }
    std::vector<ArchiveRecord> ordered;
    ordered.reserve(records.size());
    for (std::size_t index : order) {
        ordered.push_back(std::move(records[index]));
    }
    return ordered;
}

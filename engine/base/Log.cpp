/*
 * Formats printf-style messages, writes them to standard error and hands each one to the current
 * sink if one is set. The public functions differ in priority, tag and whether they repeat; all of
 * them end in `emit`. `LogCapture` is a sink that stores the lines it receives.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace engine {
namespace {

// A function-local static is built on first use, so logging also works while other static objects
// are being initialised.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Formats twice: once to measure, once to write. The first pass uses up its argument list, so it
// runs on a copy. An empty result or a formatting error gives empty text, and the line is still
// emitted.
std::string formatText(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra 1 makes room for the terminating zero, without which the last character would be
    // cut: "42" has length 2 and needs 3 bytes.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

char priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

void emit(LogPriority priority, const char* tag, std::string text) {
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag, text.c_str());
    if (currentSink()) {
        currentSink()(LogLine{priority, tag, std::move(text)});
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatText(format, arguments);
    va_end(arguments);
    emit(LogPriority::Debug, "vantrels", std::move(text));
}

void androidLog(LogPriority priority, const char* tag, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatText(format, arguments);
    va_end(arguments);
    emit(priority, tag != nullptr ? tag : "", std::move(text));
}

void logOnce(const std::string& key, const char* format, ...) {
    static std::set<std::string> logged;
    // The key alone decides; a second message under the same key is dropped even if its text
    // differs.
    if (!logged.insert(key).second) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatText(format, arguments);
    va_end(arguments);
    emit(LogPriority::Warn, "vantrels", std::move(text));
}

void assertionFailed(const char* file, const char* function, int line) {
    androidLog(LogPriority::Error, "vantrels", "%s function:%s line:%d", file, function, line);
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the capture cannot be copied and must
    // clear the sink when it ends.
    setLogSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(nullptr);
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int LogCapture::count(const std::string& text) const {
    int found = 0;
    for (const LogLine& line : lines_) {
        if (line.text.find(text) != std::string::npos) {
            ++found;
        }
    }
    return found;
}

}  // namespace engine

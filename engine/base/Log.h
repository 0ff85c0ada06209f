#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Priorities as the device log numbers them.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string text;
};

// printf-style diagnostics to standard error, at debug priority.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The device log: a priority and a tag, also to standard error.
void androidLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Logs once per key for the life of the process; later calls with the same key are silent.
void logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes "<file> function:<function> line:<line>" at error priority; play goes on.
void assertionFailed(const char* file, const char* function, int line);

// Receives every line, besides standard error. One sink at a time; none clears it.
using LogSink = std::function<void(const LogLine&)>;
void setLogSink(LogSink sink);

// Collects every line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // How many lines contain the given text.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine

#define VTL_ASSERT(condition)                                        \
    do {                                                             \
        if (!(condition)) {                                          \
            ::engine::assertionFailed(__FILE__, __func__, __LINE__); \
        }                                                            \
    } while (false)

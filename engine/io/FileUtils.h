#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's files live: a read-only resource root holding the shipped
// pictures, sounds and maps, looked up by bare file name, and a writable
// directory for saves and settings. Paths handed to the file calls below are
// full paths; names read from data files must go through `fullPathForFilename`
// first, so they cannot reach outside the resource root.
class FileUtils {
public:
    // What reading a whole file gave.
    struct FileRead {
        enum class Status { Read, Missing, TooLarge, Failed };
        Status status = Status::Missing;
        std::string data;
        // For Failed, why (the system's words); for TooLarge, nothing.
        std::string reason;
        // For TooLarge, the size found (at least the limit plus one).
        std::size_t size = 0;
    };

    static FileUtils& getInstance();

    // The folder the bare names are looked up in; by default `Resources/` beside the running program.
    // Always ends with '/'.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // A plain name with no folder part: not empty, without '/', '\\', ".." or NUL.
    static bool isBareFilename(const std::string& name);
    // The full path of a regular file directly inside the resource root, or "" when the name is
    // refused or no such file exists; either failure logs once per root and name.
    std::string fullPathForFilename(const std::string& name) const;
    // The same lookup without the log line, for callers that report the failure in their own words.
    std::string findFilename(const std::string& name) const;

    // Appends the separator when missing; "" goes back to the default. The directory is created
    // when next asked for.
    void setWritablePath(const std::string& directory);
    // Ends with '/'; the directory and its parents are made on first use. When never set,
    // `$XDG_DATA_HOME/vantrels/`, else `$HOME/.local/share/vantrels/`. On first use the temporary
    // files that interrupted writes left in it are removed (see `writeFileAtomically`).
    const std::string& getWritablePath();

    // True for regular files (after following links), false for folders and anything absent.
    bool isFileExist(const std::string& path) const;
    // Size in bytes of a regular file, -1 when there is none.
    long getFileSize(const std::string& path) const;
    // The whole file, bytes as they are. None when it cannot be read; a failure other than
    // the file being absent logs a line.
    std::optional<std::string> getFileData(const std::string& path) const;
    // The whole file when it holds at most `maxBytes`. A larger file is refused by its size before
    // any of it is read, or as soon as more than `maxBytes` arrive. Logs nothing: the caller says
    // what a failure means.
    FileRead readFile(const std::string& path, std::size_t maxBytes) const;
    // False when nothing was removed.
    bool removeFile(const std::string& path);
    // Cuts or extends an existing file to `size` bytes.
    bool truncateFile(const std::string& path, long size);
    // Replaces the file with exactly these bytes, or leaves the old file as it was: the bytes go
    // to a fresh file "<path>.tmp-<process id>-<count>" in the same folder, are flushed to the disk,
    // and that file is renamed over the old one. A failure logs one line saying why and returns false.
    bool writeFileAtomically(const std::string& path, std::string_view bytes);
    // Removes the temporary files of `writeFileAtomically` in the folder that no running write owns:
    // this process's (its writes finish before they return) and those of processes that have ended.
    // Logs one line when it removed any. Gives the number removed.
    int removeStaleTemporaryFiles(const std::string& directory);

private:
    FileUtils();

    std::string resourceRoot_;
    std::string writablePath_;
    bool writablePathMade_ = false;
    unsigned temporaryCounter_ = 0;
};

}  // namespace engine

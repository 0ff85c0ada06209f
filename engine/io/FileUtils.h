#pragma once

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
    // `$XDG_DATA_HOME/vantrels/`, else `$HOME/.local/share/vantrels/`.
    const std::string& getWritablePath();

    // True for regular files (after following links), false for folders and anything absent.
    bool isFileExist(const std::string& path) const;
    // Size in bytes of a regular file, -1 when there is none.
    long getFileSize(const std::string& path) const;
    // The whole file, bytes as they are. None when it cannot be read; a failure other than
    // the file being absent logs a line.
    std::optional<std::string> getFileData(const std::string& path) const;
    // False when nothing was removed.
    bool removeFile(const std::string& path);
    // Cuts or extends an existing file to `size` bytes.
    bool truncateFile(const std::string& path, long size);
    // Replaces the file with exactly these bytes, or leaves the old file as it was: the bytes go
    // to a fresh file in the same folder, are flushed to the disk, and that file is renamed over
    // the old one. A failure logs one line saying why and returns false.
    bool writeFileAtomically(const std::string& path, std::string_view bytes);

private:
    FileUtils();

    std::string resourceRoot_;
    std::string writablePath_;
    bool writablePathMade_ = false;
    unsigned temporaryCounter_ = 0;
};

}  // namespace engine

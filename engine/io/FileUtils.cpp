/*
 * Resolves bare resource names to full paths, prepares the writable folder, and reads, cuts,
 * removes and replaces files through system calls. Lookups check a name with `isBareFilename`
 * before joining it to the root. The writable folder is settled lazily: `getWritablePath` picks
 * the default, makes the folders and clears leftovers, and `setWritablePath` resets that state. An
 * atomic replacement runs in a fixed order: fresh file, all bytes, flush, close, rename, folder
 * flush. Helpers such as `makeDirectories` and `fillAndClose` leave the reason for a failure in
 * errno for their caller to log.
 */
#include "engine/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kGameFolder = "vantrels/";

// Gives a prefix that a name can be appended to directly. An empty directory becomes "./", since a
// lone '/' would mean the root of the file system.
std::string withSeparator(std::string directory) {
    if (directory.empty()) {
        return "./";
    }
    if (directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// `readlink` adds no NUL, so the string is built from the returned length. Cutting after the last
// slash turns "/opt/game/run" into "/opt/game/"; if the link can't be read, the current folder
// stands in.
std::string programDirectory() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return "./";
    }
    std::string program(buffer, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* account = getpwuid(getuid());
    if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] != '\0') {
        return account->pw_dir;
    }
    return ".";
}

std::string defaultWritablePath() {
    // Relative values are to be ignored, as the XDG rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return withSeparator(dataHome) + kGameFolder;
    }
    return withSeparator(homeDirectory()) + ".local/share/" + kGameFolder;
}

bool isDirectory(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Like `mkdir -p`; the reason for a failure is left in errno.
bool makeDirectories(const std::string& path) {
    // Each pass makes the part before one slash: "/a/b/" gives "/a", then "/a/b". The last folder
    // is made only because the path ends in '/', which `withSeparator` sees to. The search starts
    // at 1 to skip the root.
    for (std::size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        std::string partial = path.substr(0, end);
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // `EEXIST` above is also what a plain file of that name gives, so the end result is checked.
    if (!isDirectory(path)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// "saves/a" gives "saves", "/a" gives "/" and "a" gives ".".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // `write` may take fewer bytes than offered, so only what was taken is dropped and the
        // loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes every byte, flushes them to the disk and closes the file. Returns the step that failed,
// with errno telling why, or none.
const char* fillAndClose(int descriptor, std::string_view bytes) {
    const char* failed = nullptr;
    if (!writeAll(descriptor, bytes)) {
        failed = "writing";
    } else if (fsync(descriptor) != 0) {
        failed = "flushing";
    }
    // `close` runs in every case and may change errno, so the reason of an earlier failure is kept
    // across it. A failed `close` is reported only when the steps before it succeeded.
    int reason = errno;
    if (close(descriptor) != 0 && failed == nullptr) {
        return "closing";
    }
    errno = reason;
    return failed;
}

// Nine digits at most, so the largest value, 999999999, fits a 32-bit process id.
bool isDecimal(std::string_view digits) {
    return !digits.empty() && digits.size() <= 9 &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a temporary file's name "<name>.tmp-<pid>-<count>", or 0 for any other name.
pid_t temporaryFileOwner(std::string_view name) {
    // The last marker counts, as the file's own name may hold one too. "a.sav.tmp-412-3" gives
    // 412; a name that starts with its only marker has nothing before it and gives 0.
    const std::size_t marker = name.rfind(".tmp-");
    if (marker == std::string_view::npos || marker == 0) {
        return 0;
    }
    const std::string_view rest = name.substr(marker + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !isDecimal(rest.substr(0, dash)) ||
        !isDecimal(rest.substr(dash + 1))) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// No write of another running process may lose its file; this process has none running.
bool ownerHasEnded(pid_t owner) {
    // Signal 0 sends nothing and only tests whether the process exists. An error other than
    // `ESRCH`, such as a lack of permission, doesn't prove that it has ended, so its file stays.
    return owner == getpid() || (kill(owner, 0) != 0 && errno == ESRCH);
}

// Once a file has been renamed into place, the rename itself lives in the folder.
void flushFolder(const std::string& path) {
    int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) {
        log("'%s' was written but its folder could not be flushed: %s", path.c_str(), std::strerror(errno));
    }
    if (folder >= 0) {
        close(folder);
    }
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : resourceRoot_(programDirectory() + "Resources/") {}

void FileUtils::setResourceRoot(const std::string& directory) {
    resourceRoot_ = withSeparator(directory);
}

bool FileUtils::isBareFilename(const std::string& name) {
    // The length is given because a plain C string would end at the NUL and leave it out of the
    // set. ".." is refused anywhere, so "a..b" fails too.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isBareFilename(name)) {
        logOnce("resource-name:" + resourceRoot_ + name,
                "file name '%s' refused: names must not be empty or hold '/', '\\' or '..'", name.c_str());
        return "";
    }
    std::string path = findFilename(name);
    if (path.empty()) {
        logOnce("resource-name:" + resourceRoot_ + name, "file '%s' not found in %s", name.c_str(),
                resourceRoot_.c_str());
    }
    return path;
}

std::string FileUtils::findFilename(const std::string& name) const {
    if (!isBareFilename(name)) {
        return "";
    }
    std::string path = resourceRoot_ + name;
    return isFileExist(path) ? path : "";
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = directory.empty() ? "" : withSeparator(directory);
    writablePathMade_ = false;
}

const std::string& FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    // On failure the flag stays false, so each later call tries again. The path is returned all
    // the same; a caller can't tell from it that the folder is missing.
    if (!writablePathMade_) {
        writablePathMade_ = makeDirectories(writablePath_);
        if (!writablePathMade_) {
            logOnce("writable-path:" + writablePath_, "writable folder %s could not be made: %s",
                    writablePath_.c_str(), std::strerror(errno));
        } else {
            removeStaleTemporaryFiles(writablePath_);
        }
    }
    return writablePath_;
}

int FileUtils::removeStaleTemporaryFiles(const std::string& directory) {
    DIR* folder = opendir(directory.c_str());
    if (folder == nullptr) {
        return 0;
    }
    const std::string prefix = withSeparator(directory);
    int removed = 0;
    long long bytes = 0;
    while (const dirent* entry = readdir(folder)) {
        const pid_t owner = temporaryFileOwner(entry->d_name);
        struct stat status {};
        const std::string path = prefix + entry->d_name;
        // The owner is tested first: 0 marks names of other files, and `kill` with 0 would ask
        // about this process's own group. `lstat` doesn't follow links, so a link bearing such a
        // name is left alone.
        if (owner <= 0 || lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            !ownerHasEnded(owner)) {
            continue;
        }
        if (unlink(path.c_str()) == 0) {
            ++removed;
            bytes += status.st_size;
        }
    }
    closedir(folder);
    if (removed > 0) {
        log("removed %d stale temporary file%s (%lld bytes) from %s", removed, removed == 1 ? "" : "s", bytes,
            prefix.c_str());
    }
    return removed;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return getFileSize(path) >= 0;
}

long FileUtils::getFileSize(const std::string& path) const {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
    return static_cast<long>(status.st_size);
}

std::optional<std::string> FileUtils::getFileData(const std::string& path) const {
    if (path.empty()) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (errno != ENOENT) {
            log("'%s' could not be opened: %s", path.c_str(), std::strerror(errno));
        }
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: some system files report none.
    std::string data;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        data.append(buffer, got);
    }
    bool failed = std::ferror(file) != 0;
    int reason = errno;
    std::fclose(file);
    if (failed) {
        log("'%s' could not be read: %s", path.c_str(), std::strerror(reason));
        return std::nullopt;
    }
    return data;
}

FileUtils::FileRead FileUtils::readFile(const std::string& path, std::size_t maxBytes) const {
    FileRead result;
    // An empty path and an absent file leave the initial status, Missing; another open failure
    // becomes Failed.
    const int descriptor = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (!path.empty() && errno != ENOENT) {
            result.status = FileRead::Status::Failed;
            result.reason = std::strerror(errno);
        }
        return result;
    }
    struct stat status {};
    // Only a regular file's reported size can refuse it early. Other kinds, and files that grow
    // after this check, are caught by the running total in the loop.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<unsigned long long>(status.st_size) > maxBytes) {
        close(descriptor);
        result.status = FileRead::Status::TooLarge;
        result.size = static_cast<std::size_t>(status.st_size);
        return result;
    }
    if (S_ISREG(status.st_mode)) {
        result.data.reserve(static_cast<std::size_t>(status.st_size));
    }
    // Read to the end rather than trusting the size: some system files report none.
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = FileRead::Status::Failed;
            result.reason = std::strerror(errno);
            break;
        }
        if (got == 0) {
            result.status = FileRead::Status::Read;
            break;
        }
        // Tested before appending, so `data` never exceeds the limit. The size given is what had
        // arrived, not the whole file: with a limit of 20000 and two full chunks it is 32768.
        if (result.data.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.status = FileRead::Status::TooLarge;
            result.size = result.data.size() + static_cast<std::size_t>(got);
            break;
        }
        result.data.append(buffer, static_cast<std::size_t>(got));
    }
    close(descriptor);
    // Bytes read before a failure are dropped, so `data` is either the whole file or empty.
    if (result.status != FileRead::Status::Read) {
        result.data.clear();
    }
    return result;
}

bool FileUtils::removeFile(const std::string& path) {
    if (path.empty() || unlink(path.c_str()) != 0) {
        // A file that is already gone returns false without a log line.
        if (errno != ENOENT) {
            log("'%s' could not be removed: %s", path.c_str(), std::strerror(errno));
        }
        return false;
    }
    return true;
}

bool FileUtils::truncateFile(const std::string& path, long size) {
    if (size < 0) {
        log("'%s' not truncated: size %ld is negative", path.c_str(), size);
        return false;
    }
    // Growing a file this way fills the new part with zero bytes.
    if (path.empty() || truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        log("'%s' could not be truncated: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        log("file not written: no path given");
        return false;
    }
    // Beside the target, so that the rename need not cross file systems. The process id and the
    // counter keep the names of different writes apart, and `removeStaleTemporaryFiles` reads the
    // owner back from this form.
    std::string temporary =
        path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++temporaryCounter_);
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        log("'%s' not written: no temporary file beside it (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* failed = fillAndClose(descriptor, bytes);
    // Only a fully flushed and closed file is renamed, so the path names either the old content or
    // the new, never a part of it.
    if (failed == nullptr && rename(temporary.c_str(), path.c_str()) != 0) {
        failed = "renaming";
    }
    if (failed != nullptr) {
        int reason = errno;
        unlink(temporary.c_str());
        log("'%s' not written, the old file is kept: %s failed (%s)", path.c_str(), failed,
            std::strerror(reason));
        return false;
    }
    flushFolder(path);
    return true;
}

}  // namespace engine

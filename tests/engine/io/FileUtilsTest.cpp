/*
 * Exercises FileUtils on the real file system: finding resources by bare name, choosing and
 * tidying the writable folder, plain file calls, and replacing a file in one step. FileUtils is
 * one object shared by the whole process, so the fixture remembers the resource root before each
 * test and puts it back afterwards. Tests work in a temporary folder of their own, apart from a
 * few reads under /proc. Where logging matters, a LogCapture is created just before the calls
 * under test and its lines are counted after them.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/EnvironmentGuard.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "vtl-io-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        path_ = made != nullptr ? made : "";
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // come back first. Passing an error code keeps file system errors from being thrown out of
        // the destructor.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // Inside the folder, without a trailing separator.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller looks at it. The parent folder must exist already.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    // A failed read becomes a visible marker, so a comparison reports a mismatch instead of
    // throwing on an empty optional.
    return FileUtils::getInstance().getFileData(path).value_or("<unreadable>");
}

std::set<std::string> entriesOf(const std::string& folder) {
    // Directory order is unspecified; a set makes two listings comparable. Subfolders are listed
    // by name but not entered.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { oldRoot_ = files().getResourceRoot(); }
    void TearDown() override {
        files().setResourceRoot(oldRoot_);
        // An empty path drops the folder set by the test, so the next use works out the default
        // again.
        files().setWritablePath("");
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder, which goes away after TearDown has run.
    TemporaryFolder folder_;

private:
    std::string oldRoot_;
};

using ResourceLookup = FileUtilsTest;

TEST_F(ResourceLookup, FindsBareNamesInsideTheRootAndRefusesEverythingElse) {
    fs::create_directory(folder_ / "root");
    fs::create_directory(folder_ / "root/maps");
    writeFile(folder_ / "root/hero.png", "png");
    writeFile(folder_ / "root/boss fight!.mp3", "mp3");
    writeFile(folder_ / "root/maps/a.tmx", "tmx");
    writeFile(folder_ / "secret.txt", "outside");
    files().setResourceRoot(folder_ / "root");
    // The root was given without a trailing separator and comes back with one.
    EXPECT_EQ(files().getResourceRoot(), folder_ / "root/");

    struct Case {
        std::string name;
        bool found;
    };
    // Separators of both kinds are refused, even in a path that leads to a file inside the root,
    // and a folder such as "maps" is not a match. The last name needs its explicit length: 8
    // characters, a zero byte and 4 more make 13. Cut at the zero byte it would read "hero.png"
    // and be found.
    const Case cases[] = {
        {"hero.png", true},
        {"boss fight!.mp3", true},
        {"../secret.txt", false},
        {"maps/a.tmx", false},
        {"maps\\a.tmx", false},
        {"/etc/passwd", false},
        {folder_ / "root/hero.png", false},
        {"", false},
        {"missing.png", false},
        {"maps", false},
        {".", false},
        {"..", false},
        {std::string("hero.png\0.txt", 13), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        EXPECT_EQ(files().fullPathForFilename(c.name), c.found ? folder_ / ("root/" + c.name) : "");
    }
}

TEST_F(ResourceLookup, FailedLookupLogsOncePerNameAndTheQuietLookupNever) {
    files().setResourceRoot(folder_.path());
    LogCapture capture;
    files().fullPathForFilename("absent-twice.png");
    files().fullPathForFilename("absent-twice.png");
    files().fullPathForFilename("../refused-twice.png");
    files().fullPathForFilename("../refused-twice.png");
    files().findFilename("absent-quiet.png");
    files().findFilename("../refused-quiet.png");

    EXPECT_EQ(capture.count("absent-twice.png"), 1);
    EXPECT_EQ(capture.count("refused-twice.png"), 1);
    // Two lines in total, one for each name above, leave none for the two findFilename calls.
    EXPECT_EQ(capture.lines().size(), 2u);
}

using WritablePath = FileUtilsTest;

TEST_F(WritablePath, EndsWithSeparatorAndIsMadeWithItsParents) {
    files().setWritablePath(folder_ / "a/b/saves");
    // Setting the path touches nothing on disk; the folders appear when the path is first asked
    // for.
    EXPECT_FALSE(fs::exists(folder_ / "a"));

    EXPECT_EQ(files().getWritablePath(), folder_ / "a/b/saves/");
    EXPECT_TRUE(fs::is_directory(folder_ / "a/b/saves"));
}

TEST_F(WritablePath, DefaultsToTheXdgDataFolderElseUnderHome) {
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    home.set((folder_ / "home").c_str());
    const std::string underHome = folder_ / "home/.local/share/vantrels/";
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as if it were unset, so three of the four cases
    // fall back to the folder under HOME.
    const Case cases[] = {
        {folder_ / "data", folder_ / "data/vantrels/"},
        {std::nullopt, underHome},
        {"", underHome},
        {"relative/data", underHome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("unset"));
        dataHome.set(c.dataHome ? c.dataHome->c_str() : nullptr);
        // Clears the folder in use so that the next call reads the environment of this case rather
        // than keeping an earlier answer.
        files().setWritablePath("");
        EXPECT_EQ(files().getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(WritablePath, UnmakeableFolderLogsOnceAndDoesNotCrash) {
    // A plain file in the place of a parent folder makes creation fail with ENOTDIR. Unlike a
    // permission, this also stops a privileged user.
    writeFile(folder_ / "plain-file", "x");
    files().setWritablePath(folder_ / "plain-file/saves");
    LogCapture capture;

    EXPECT_EQ(files().getWritablePath(), folder_ / "plain-file/saves/");
    // A second request for the same folder must not add a second line to the log.
    files().getWritablePath();
    EXPECT_EQ(capture.count("plain-file/saves"), 1);
    EXPECT_TRUE(capture.contains(std::strerror(ENOTDIR)));
}

// A process id that ran and has ended.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and stream buffers the child inherited, which would
        // otherwise run or be written a second time.
        _exit(0);
    }
    int status = 0;
    // Until it is waited for, an ended child stays as a zombie whose id still counts as existing.
    waitpid(child, &status, 0);
    return child;
}

TEST_F(WritablePath, FirstUseRemovesTemporaryFilesOfEndedWritesWithOneLine) {
    const std::string saves = folder_ / "saves";
    fs::create_directory(saves);
    const std::string ended = std::to_string(endedProcess());
    // The parent process is a handy example of another process that is still running.
    const std::string running = std::to_string(getppid());
    const std::string mine = std::to_string(getpid());
    // The first two names should go: one carries the id of an ended process, the other the id of
    // this process, although it is alive. The rest stay because their writer still runs, the id is
    // not a number, the last number is missing, nothing stands before ".tmp-", or the name has no
    // such ending.
    const std::vector<std::string> names{"vtlmap.vtlmap.tmp-" + ended + "-3",
                                         "gameSettings.vtl.tmp-" + mine + "-1",
                                         "gameSettings.vtl.tmp-" + running + "-2",
                                         "notes.tmp-x-1",
                                         "save.tmp-12-",
                                         ".tmp-" + ended + "-1",
                                         "gameSettings.vtl"};
    for (const std::string& name : names) {
        writeFile(saves + "/" + name, "12345");
    }
    // The name fits the pattern, but folders are left alone.
    fs::create_directory(saves + "/folder.tmp-" + ended + "-4");
    files().setWritablePath(saves);
    LogCapture capture;

    files().getWritablePath();

    EXPECT_EQ(
        entriesOf(saves),
        (std::set<std::string>{"gameSettings.vtl.tmp-" + running + "-2", "notes.tmp-x-1", "save.tmp-12-",
                               ".tmp-" + ended + "-1", "gameSettings.vtl", "folder.tmp-" + ended + "-4"}));
    ASSERT_EQ(capture.lines().size(), 1u);
    // Two removed files of 5 bytes each make the 10 bytes reported.
    EXPECT_TRUE(capture.contains("removed 2 stale temporary files (10 bytes) from " + saves + "/"));
    files().getWritablePath();
    EXPECT_EQ(capture.lines().size(), 1u);
}

using FileCalls = FileUtilsTest;

TEST_F(FileCalls, ExistSizeReadAndRemoveAreBinarySafe) {
    // The explicit length keeps what follows the zero byte. A zero, a byte above 127 and both line
    // end characters would show up any text conversion.
    const std::string bytes("a\0b\xff\n\r", 6);
    std::string path = folder_ / "data.bin";
    writeFile(path, bytes);

    EXPECT_TRUE(files().isFileExist(path));
    EXPECT_EQ(files().getFileSize(path), 6);
    EXPECT_EQ(files().getFileData(path), bytes);
    EXPECT_TRUE(files().removeFile(path));
    EXPECT_FALSE(files().isFileExist(path));
    EXPECT_FALSE(files().removeFile(path));
}

TEST_F(FileCalls, AbsentFilesAndFoldersAreNotFiles) {
    LogCapture capture;
    // The three paths are one that does not exist, a folder, and the empty string.
    for (const std::string& path : {folder_ / "absent", folder_.path(), std::string()}) {
        SCOPED_TRACE("path '" + path + "'");
        EXPECT_FALSE(files().isFileExist(path));
        EXPECT_EQ(files().getFileSize(path), -1);
    }
    EXPECT_EQ(files().getFileData(folder_ / "absent"), std::nullopt);
    EXPECT_TRUE(capture.lines().empty()) << "an absent file is not worth a log line";

    EXPECT_EQ(files().getFileData(folder_.path()), std::nullopt);
    // The earlier read of an absent file added nothing, so this single line belongs to the folder.
    EXPECT_EQ(capture.lines().size(), 1u) << "a folder read as a file is";
}

TEST_F(FileCalls, ReadFileTellsMissingTooLargeAndFailedApart) {
    using Status = FileUtils::FileRead::Status;
    const std::string path = folder_ / "save.dat";
    writeFile(path, "0123456789");

    // The limit is inclusive: 10 bytes pass a limit of 10. With a limit of 9 the result carries
    // the real size but no data.
    const FileUtils::FileRead whole = files().readFile(path, 10);
    EXPECT_EQ(whole.status, Status::Read);
    EXPECT_EQ(whole.data, "0123456789");
    const FileUtils::FileRead large = files().readFile(path, 9);
    EXPECT_EQ(large.status, Status::TooLarge);
    EXPECT_EQ(large.size, 10u);
    EXPECT_TRUE(large.data.empty());
    EXPECT_EQ(files().readFile(folder_ / "absent", 10).status, Status::Missing);
    // A file that reports no size is still held to the limit as it is read.
    EXPECT_EQ(files().readFile("/proc/self/status", 16).status, Status::TooLarge);
    const FileUtils::FileRead folder = files().readFile(folder_.path(), 10);
    EXPECT_EQ(folder.status, Status::Failed);
    EXPECT_EQ(folder.reason, std::strerror(EISDIR));
    // This file can be opened, but reading starts at address 0, which is not mapped, so the read
    // itself fails.
    EXPECT_EQ(files().readFile("/proc/self/mem", 10).status, Status::Failed);
}

TEST_F(FileCalls, TruncateCutsAndExtendsExistingFilesOnly) {
    std::string path = folder_ / "save.dat";
    writeFile(path, "abcdef");

    EXPECT_TRUE(files().truncateFile(path, 3));
    EXPECT_EQ(readFile(path), "abc");
    EXPECT_TRUE(files().truncateFile(path, 5));
    // Growing from 3 to 5 bytes fills the gap with zero bytes; the part cut off earlier does not
    // come back.
    EXPECT_EQ(readFile(path), std::string("abc\0\0", 5));
    EXPECT_FALSE(files().truncateFile(path, -1));
    // The refused negative length left the 5 bytes as they were.
    EXPECT_EQ(files().getFileSize(path), 5);
    EXPECT_FALSE(files().truncateFile(folder_ / "absent", 0));
    EXPECT_FALSE(files().isFileExist(folder_ / "absent"));
}

using AtomicWrite = FileUtilsTest;

TEST_F(AtomicWrite, ReplacesOrCreatesTheFileAndLeavesNothingElse) {
    std::string path = folder_ / "save.dat";
    const std::string bytes("new\0save", 8);

    EXPECT_TRUE(files().writeFileAtomically(path, "first"));
    EXPECT_EQ(readFile(path), "first");
    EXPECT_TRUE(files().writeFileAtomically(path, bytes));
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_TRUE(files().writeFileAtomically(path, ""));
    EXPECT_EQ(files().getFileSize(path), 0);
    // The temporary file used for each of the three writes must be gone by now.
    EXPECT_EQ(entriesOf(folder_.path()), std::set<std::string>{"save.dat"});
}

// A failed save returns false, logs one line naming the file and the reason, keeps what was
// at the path, and leaves no temporary file beside it.
void expectFailedSave(const std::string& folder, const std::string& path, int expectedErrno) {
    std::set<std::string> before = entriesOf(folder);
    // Empty when the path is absent or is a folder, so the comparison below covers those cases
    // too. Reading a folder logs a line, which is why this comes before the capture starts.
    std::optional<std::string> old = FileUtils::getInstance().getFileData(path);
    LogCapture capture;

    // 64 KiB is far beyond the 1024 bytes some callers allow, so under such a limit the write
    // breaks off part way.
    EXPECT_FALSE(FileUtils::getInstance().writeFileAtomically(path, std::string(64 * 1024, 'n')));

    // Checked before the file is read again, since that read logs a line of its own when the path
    // is a folder. Stopping here also protects the access to the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find(path), std::string::npos) << capture.lines()[0].text;
    EXPECT_NE(capture.lines()[0].text.find(std::strerror(expectedErrno)), std::string::npos)
        << capture.lines()[0].text;
    EXPECT_EQ(FileUtils::getInstance().getFileData(path), old);
    EXPECT_EQ(entriesOf(folder), before);
}

// Files may grow to `bytes` at most while it lives; a longer write fails with EFBIG
// instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The default action of SIGXFSZ ends the process; with the signal ignored, the write
        // returns an error instead.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        // Lowering just the soft limit lets an unprivileged process raise it again in the
        // destructor. The hard limit could not be raised back.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    sighandler_t oldHandler_;
};

TEST_F(AtomicWrite, KeepsTheOldFileInAReadOnlyFolder) {
    std::string folder = folder_ / "locked";
    std::string path = folder + "/save.dat";
    fs::create_directory(folder);
    writeFile(path, "old save");
    // The old file itself stays writable, but no new file can be created beside it, which is what
    // an atomic write needs.
    chmod(folder.c_str(), 0555);

    // chmod does not stop a privileged user (tests run as root in CI): then the folder stays
    // writable and the same promise is checked with a write that fails half way instead.
    std::string probe = folder + "/probe";
    bool enforced = !std::ofstream(probe).is_open();
    if (enforced) {
        expectFailedSave(folder, path, EACCES);
        return;
    }
    fs::remove(probe);
    std::cout << "[   NOTE   ] read-only folders are writable for this user; cutting the write short\n";
    FileSizeLimit limit(1024);
    expectFailedSave(folder, path, EFBIG);
}

TEST_F(AtomicWrite, KeepsTheOldFileWhenTheWriteIsCutShort) {
    std::string path = folder_ / "save.dat";
    writeFile(path, "old save");
    // Set after the old save is written. The limit holds for the whole process until the end of
    // the test.
    FileSizeLimit limit(1024);

    expectFailedSave(folder_.path(), path, EFBIG);
}

TEST_F(AtomicWrite, LeavesAFolderInPlaceOfTheFileAlone) {
    fs::create_directory(folder_ / "save.dat");
    writeFile(folder_ / "save.dat/inside", "kept");

    // The target is a folder with something in it, so the finished file cannot take its place.
    expectFailedSave(folder_.path(), folder_ / "save.dat", EISDIR);
    EXPECT_EQ(readFile(folder_ / "save.dat/inside"), "kept");
}

TEST_F(AtomicWrite, FailsWhenTheFolderIsMissing) {
    expectFailedSave(folder_.path(), folder_ / "absent/save.dat", ENOENT);
    // A save does not create missing parents, unlike asking for the writable path.
    EXPECT_FALSE(fs::exists(folder_ / "absent"));
}

}  // namespace
}  // namespace engine

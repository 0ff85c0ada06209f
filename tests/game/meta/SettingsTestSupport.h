/*
 * Gives settings tests a temporary directory as the engine's writable path, with helpers to write,
 * read and reload files in it. SetUp() also drops the settings held in memory, and TearDown()
 * drops them again before it removes the directory, so nothing passes from one test to the next.
 * Settings are read when getGameSettings() first needs them, so a test writes its file before that
 * call or uses reloadSettings() afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"

inline std::vector<int> scoresOf(const std::vector<HighScoreEntry>& table) {
    std::vector<int> scores;
    for (const HighScoreEntry& row : table) {
        scores.push_back(row.score);
    }
    return scores;
}

// A freshly seeded table, top row first.
inline const std::vector<int> kSeededScores = {12000, 10000, 9000, 8000, 7500, 5000, 2000, 1000, 500, 100};

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string and no error.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// VTL_FIXTURES_DIR is a macro that the build has to define.
inline std::string settingsFixture(const std::string& name) {
    return readWholeFile(std::filesystem::path(VTL_FIXTURES_DIR) / "settings" / name);
}

// Each test gets its own writable directory and no process-wide settings, so getGameSettings() reads
// whatever the test puts there.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter::setEchoToStandardOutput(false);
        registerMetaSerializeableTypes();
        // mkdtemp() writes the unique name over the six X's in place, so it needs a string it may
        // change, and the path is taken from that string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vtl-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        engine::FileUtils::getInstance().setWritablePath(directory_.string());
        resetGameSettings();
    }

    void TearDown() override {
        resetGameSettings();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setWritablePath("");
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path pathOf(const std::string& name) const { return directory_ / name; }
    std::string fileText(const std::string& name) const { return readWholeFile(pathOf(name)); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when this returns. An existing file is replaced.
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
    }
    // Loads the settings again from the file, as a new process would.
    GameSettings* reloadSettings() {
        resetGameSettings();
        engine::AutoreleasePool::getInstance().drain();
        return getGameSettings();
    }

private:
    std::filesystem::path directory_;
};

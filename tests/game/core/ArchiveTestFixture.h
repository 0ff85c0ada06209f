#pragma once

#include <gtest/gtest.h>

#include <string>

#include "svn/core/ArchivePolicy.h"

// Registers the core, loop and test types, silences the writer's echo and saves into a folder of its
// own; the test types are taken out of the factory again afterwards.
class ArchiveTest : public testing::Test {
public:
    // Counts the fake level's constructions; registered under 36 for these tests only.
    static int levelsMade;

protected:
    void SetUp() override;
    void TearDown() override;

    // The test graph's root (40) with points, boxes and ranges and the plain test value (26).
    static ArchivePolicy testPolicy();
    static std::string saveFolder();
    static std::string readSaved(const std::string& name);
    static void writeSaved(const std::string& name, const std::string& bytes);
};

/*
 * Checks how a command line becomes HostOptions and how the default save folder follows from the
 * environment. The parsing tests share one helper that drops the error text unless a test asks for
 * it. The folder test changes process-wide variables, so its fixture records them beforehand and
 * puts them back afterwards.
 */
#include "jni/HostOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The list holds no program name: a bare word in first place is refused below, so parsing begins
// at position 0.
std::optional<HostOptions> parse(std::vector<std::string> arguments, std::string* error = nullptr) {
    std::string message;
    std::optional<HostOptions> options = HostOptions::parse(arguments, message);
    if (error != nullptr) {
        *error = message;
    }
    return options;
}

TEST(HostOptionsTest, ReadsEveryOption) {
    std::optional<HostOptions> options =
        parse({"--headless", "--frames", "60", "--seed", "-7", "--save-dir", "/tmp/saves", "--resources",
               "/opt/res", "--fullscreen", "--screenshot", "shot.png"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->frames, 60u);
    // The dash of -7 must not make it an option of its own when it follows --seed.
    EXPECT_EQ(options->seed, -7L);
    EXPECT_EQ(options->saveDirectory, "/tmp/saves");
    EXPECT_EQ(options->resourceDirectory, "/opt/res");
    EXPECT_EQ(options->screenshotPath, "shot.png");
}

TEST(HostOptionsTest, DefaultsRunWindowedWithoutEnd) {
    std::optional<HostOptions> options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->fullscreen);
    // Tests that no limit is present, which differs from a limit of 0; --frames 0 is refused
    // below.
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->saveDirectory, HostOptions::defaultSaveDirectory());
    EXPECT_TRUE(options->resourceDirectory.empty());
    EXPECT_FALSE(parse({"--fullscreen", "--windowed"})->fullscreen) << "the last choice wins";
}

TEST(HostOptionsTest, RefusesWhatMakesNoSense) {
    // A frame count must be a whole positive number, so 0, -3 and 5x fail, and an option that
    // takes a value may not come last.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},       {"--frames", "0"}, {"--frames", "ten"}, {"--frames", "-3"},
        {"--frames", "5x"}, {"--seed", "1.5"}, {"--seed", ""},      {"--save-dir"},
        {"--resources"},    {"--screenshot"},  {"--bogus"},         {"headless"},
    };
    for (const std::vector<std::string>& arguments : bad) {
        std::string error;
        EXPECT_FALSE(parse(arguments, &error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

class SaveDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        remember("XDG_DATA_HOME", oldDataHome);
        remember("HOME", oldHome);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", oldDataHome);
        restore("HOME", oldHome);
    }

private:
    // Copies the text, since the pointer from getenv may not survive a later setenv. An unset
    // variable becomes nullopt, which restore() turns back into unset.
    static void remember(const char* name, std::optional<std::string>& value) {
        const char* current = std::getenv(name);
        value = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> oldDataHome;
    std::optional<std::string> oldHome;
};

TEST_F(SaveDirectoryTest, FollowsXdgElseTheHomeDirectory) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(HostOptions::defaultSaveDirectory(), "/data/player/vantrels/");
    // A relative XDG path is passed over as if unset, so this case and the next give the same
    // folder under HOME.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(HostOptions::defaultSaveDirectory(), "/home/player/.local/share/vantrels/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(HostOptions::defaultSaveDirectory(), "/home/player/.local/share/vantrels/");
}

}  // namespace

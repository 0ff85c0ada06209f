/*
 * Loads the item catalogue from plist files and checks what a lookup by name returns or logs. The
 * catalogue is shared state behind free functions, so the fixture points the resource root at the
 * item fixtures and resets the dictionary around each test. The last test swaps in a directory of
 * its own and loads it explicitly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        resetItemDict();
    }
    // The root is set back here as well, because the last test leaves it on a temporary directory
    // that it has already deleted.
    void TearDown() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        resetItemDict();
    }
};

TEST_F(CatalogueTest, LaterFileReplacesAnEarlierDefinitionOfTheSameName) {
    // "Twinned Blade" is an armour in the first file and a weapon in the last.
    SuperItem* item = itemWithName("Twinned Blade", false);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isWeapon());
}

TEST_F(CatalogueTest, EveryFileIsRead) {
    for (const char* name : {"Plate Mail", "Health Potion", "Copper Ring", "Kite Shield", "Fist"}) {
        EXPECT_NE(itemWithName(name, false), nullptr) << name;
    }
}

TEST_F(CatalogueTest, UnknownNameGivesNoneAndLogsIt) {
    engine::LogCapture log;
    EXPECT_EQ(itemWithName("Cheese Wheel", false), nullptr);
    EXPECT_TRUE(log.contains("Cheese Wheel"));
}

TEST_F(CatalogueTest, TextsTheSaveCannotCarryAreLogged) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vtl-catalogue-texts";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Armors.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Items</key><array>"
           "<dict><key>Name</key><string>Odd Note</string><key>Description</key><string>turn &gt; "
           "over</string>"
           "<key>Sounds</key><dict><key>Drop Sound</key><string>{thud}</string></dict></dict>"
           "<dict><key>Name</key><string>Plain "
           "Note</string><key>Description</key><string>fine</string></dict>"
           "</array></dict></plist>\n";
    engine::FileUtils::getInstance().setResourceRoot(root.string());
    resetItemDict();

    // The capture has to exist before initItemDict runs, as the messages counted below are logged
    // while loading.
    engine::LogCapture log;
    initItemDict();
    // Two texts of the same item are reported, the description with its decoded ">" and the drop
    // sound with its braces. The item still loads, as the lookup below shows.
    EXPECT_EQ(log.count("Odd Note"), 2);
    EXPECT_TRUE(log.contains("turn > over"));
    EXPECT_FALSE(log.contains("Plain Note"));
    EXPECT_NE(itemWithName("Odd Note", true), nullptr);
    std::filesystem::remove_all(root);
}

}  // namespace

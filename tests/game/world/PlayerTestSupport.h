/*
 * Common ground for the player tests: a fixture that prepares the global state, helpers that make,
 * save and restore players, and a recorder for messages. SetUp() points the file system at the
 * fixtures, resets settings and items and registers the saved types, which has to happen before a
 * player is created or restored. The name helpers turn a player's lists into plain strings, so
 * that a test can compare contents and order in one step. Settings, the message router and the
 * shared map are global, so TearDown() clears them for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

// Every message of the listed types, in delivery order.
class PlayerMessageTap : public VTLController {
public:
    // The types are filled in before the tap is handed out, because initializeDefaultRegistry()
    // reads them. The tap is autoreleased, so a caller that needs it for longer keeps it in a
    // RefPtr.
    static PlayerMessageTap* create(std::vector<_messageType> types) {
        auto* tap = new PlayerMessageTap();
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    // Storing a RefPtr keeps the message alive after its delivery, so its arguments can be
    // examined later.
    void updateWithMessage(VTLMessage* message) override { messages.emplace_back(message); }
    int count(_messageType type) const {
        int found = 0;
        for (const auto& message : messages) {
            found += message->getType() == type ? 1 : 0;
        }
        return found;
    }
    // The texts of the log lines (39), in order.
    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) {
            // The cast gives null when the argument is absent or not a string, so such messages
            // are skipped.
            if (auto* text = dynamic_cast<engine::String*>(message->objectForArg(MessageArgText));
                text != nullptr && message->getType() == MessageTypeLogRequested) {
                texts.push_back(text->getString());
            }
        }
        return texts;
    }

    std::vector<engine::RefPtr<VTLMessage>> messages;

private:
    std::vector<_messageType> types_;
};

inline std::vector<std::string> buffNames(Actor* actor) {
    std::vector<std::string> names;
    for (engine::Ref* model : *actor->getBuffModels()) {
        // The cast is unchecked and relies on the list holding nothing but buff models.
        names.push_back(static_cast<BuffModel*>(model)->getName());
    }
    return names;
}

inline std::vector<std::string> turnActionNames(Actor* actor) {
    std::vector<std::string> names;
    for (engine::Ref* model : *actor->getTurnActionModels()) {
        names.push_back(static_cast<TurnActionModel*>(model)->getName());
    }
    return names;
}

inline std::vector<std::string> inventoryNames(Actor* actor) {
    std::vector<std::string> names;
    for (engine::Ref* item : *actor->getInventory()) {
        names.push_back(static_cast<SuperItem*>(item)->getName());
    }
    return names;
}

// An empty slot gives "-", so a failed comparison shows readable text and no null pointer is
// followed.
inline std::string nameOf(SuperItem* item) {
    return item != nullptr ? item->getName() : "-";
}

// Players set up from the class and item files of tests/fixtures/players, with settings of their own
// (Normal difficulty, not the tutorial) and every saved type of a player registered.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(VTL_FIXTURES_DIR "/players");
        // mkdtemp() overwrites the six X characters in place, so it needs a writable string. Each
        // test gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "vtl-players-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        writable_ = pattern;
        files.setWritablePath(writable_.string());
        resetGameSettings();
        // Set after the reset, which would otherwise undo it.
        getGameSettings()->difficulty = 1;
        getGameSettings()->inTutorial = false;
        // The reset follows the change of resource root, so that items are not taken from a
        // catalogue read under an earlier one.
        resetItemDict();
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        Player::registerSerializeableType();
        registerPassiveStatSkills();
        ArchiveWriter::setEchoToStandardOutput(false);
        // Listeners left from before would otherwise receive this test's messages.
        VTLMessageRouter::sharedMessageController()->clear();
    }

    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        VTLMap::destroySharedMap();
        resetGameSettings();
        engine::FileUtils::getInstance().setWritablePath("");
        std::filesystem::remove_all(writable_);
        // Drained last, when the router and the map have let go of their objects.
        engine::AutoreleasePool::getInstance().drain();
    }

    static Player* setUpPlayer(PlayerClass playerClass) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass);
        return player;
    }

    // A player of the class with nothing worn or carried: set up from no class file.
    static Player* barePlayer(PlayerClass playerClass) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass, nullptr);
        // Passing no class file is not relied on to leave the inventory empty, so it is emptied
        // here.
        player->getInventory()->removeAllObjects();
        return player;
    }

    // itemWithName() takes the opposite flag, true for an item without mods, hence the negation.
    static SuperItem* item(const char* name, bool withMods = false) { return itemWithName(name, !withMods); }

    // Returns a plain Ref because the root need not be a dictionary; one test passes an array.
    static engine::Ref* classFileFromText(const std::string& text) {
        return engine::PropertyList::readData(text.data(), text.size());
    }

    static std::string archiveOf(VTLSerializeableObject* root) {
        // A new writer for each call, so nothing from an earlier save can affect the text when two
        // saves are compared.
        ArchiveWriter writer;
        return writer.buildArchiveText(root);
    }

    // A player graph: its cells, ranges, items and their effects, turn models, skills, proficiency and
    // every buff model a player carries.
    static Player* restorePlayer(const std::string& text) {
        // The list has to cover each type that a saved player can reach, so a new kind of effect
        // or item needs its entry here.
        const ArchivePolicy policy(40, {5,  6,  12, 14, 15, 22, 23, 25, 27, 28, 29, 30, 35, 37, 39, 42,
                                        43, 45, 46, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 63});
        // Null when the restore fails and also when the root is not a Player, so callers check the
        // result first.
        return dynamic_cast<Player*>(restoreObjectFromArchiveText(text, policy));
    }

    // Made in SetUp() and deleted with all its contents in TearDown().
    std::filesystem::path writable_;
};

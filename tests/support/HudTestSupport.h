/*
 * Sets up a running scene with a level, and on request players, a HUD and an input layer, so that
 * menu and HUD tests can press, post and look at what follows. Tests derive from HudTest, add
 * their players first, and then call buildHud or bindInput, which work from the level's players at
 * that moment. What happens is read back from three recorders: the message tap, the audio device
 * and the renderer. The router, director, settings, map and caches are shared by the whole
 * process, so SetUp and TearDown must bring them back to a known state around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Integer.h"
#include "engine/data/String.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/interface/HudLayer.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/Skill.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/MenuResponder.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace hud_test {

// Every message of the listed types, in delivery order.
class MessageTap : public VTLController {
public:
    // The tap is autoreleased and not yet registered: the caller must hold it in a RefPtr and call
    // registerForMessages, as SetUp does.
    static MessageTap* create(std::vector<_messageType> types) {
        auto* tap = new MessageTap();
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    // Reads types_, so create must have stored the list before registration.
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    // Keeps a reference to the message, so its arguments can still be read after the delivery is
    // over.
    void updateWithMessage(VTLMessage* message) override { messages.emplace_back(message); }

    std::vector<int> types() const {
        std::vector<int> seen;
        for (const auto& message : messages) {
            seen.push_back(message->getType());
        }
        return seen;
    }
    int count(_messageType type) const {
        int found = 0;
        for (const auto& message : messages) {
            found += message->getType() == type ? 1 : 0;
        }
        return found;
    }
    // The first message of the type, or none.
    VTLMessage* first(_messageType type) const {
        // The pointer is borrowed from the messages list; after clear it may no longer be valid
        // unless something else holds the message.
        for (const auto& message : messages) {
            if (message->getType() == type) {
                return message.get();
            }
        }
        return nullptr;
    }
    // Lets a test drop what its preparation caused and count only what comes next.
    void clear() { messages.clear(); }

    std::vector<engine::RefPtr<VTLMessage>> messages;

private:
    std::vector<_messageType> types_;
};

// Accepts a null message, so the result of first can be passed straight in. No message, no text
// and an argument of another type all give "-".
inline std::string textOf(VTLMessage* message) {
    auto* text =
        message != nullptr ? engine::refAs<engine::String>(message->objectForArg(MessageArgText)) : nullptr;
    return text != nullptr ? text->getString() : "-";
}

// Gives -999 when there is no message or no integer in the slot, so a missing number is not
// mistaken for 0.
inline int integerOf(VTLMessage* message, _messageArg slot) {
    auto* number = message != nullptr ? engine::refAs<engine::Integer>(message->objectForArg(slot)) : nullptr;
    return number != nullptr ? number->getValue() : -999;
}

// The stat and amount of a stat change (21).
inline std::pair<std::string, float> statChangeOf(VTLMessage* message) {
    // Needs a real message, unlike textOf and integerOf; check the result of first before passing
    // it.
    auto* controller = engine::refAs<StatBuffController>(message->objectForArg(MessageArgBuff));
    if (controller == nullptr || controller->getBuffModels()->count() == 0) {
        return {"-", 0.0f};
    }
    // Only the first model is read. If it is not a stat buff, the result is the same "-" and 0 as
    // for a missing or empty controller.
    auto* model = controller->getBuffModels()->objectAtIndexAs<StatBuffModel>(0);
    return {model != nullptr ? model->getStatName() : "-", model != nullptr ? model->getStatAmount() : 0.0f};
}

// A help page of the tutorial as the HUD sees it: a node that answers the player's buttons. A closes
// it the way the tutorial's own page does: off the root, its responder popped, hidden, 68.
class HelpPage : public engine::Node, public MenuResponder {
public:
    static HelpPage* create(Player* player) {
        auto* page = new HelpPage();
        page->player_ = player;
        page->autorelease();
        return page;
    }
    void buttonPressed(_ouyaControllerButton button) override {
        if (button != OuyaButtonA) {
            return;
        }
        // Leaving the parent may drop the last reference to the page; without this one the lines
        // below could run on a destroyed object.
        engine::RefPtr<HelpPage> keep(this);
        removeFromParentAndCleanup(true);
        // The responder is popped before the dismissal is posted, so a tap sees the two messages
        // in that order.
        post(MessageTypePopResponder);
        setVisible(false);
        post(MessageTypeTutorialNodeDismissed);
    }
    void buttonReleased(_ouyaControllerButton) override {}

private:
    void post(_messageType type) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(player_.get(), MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    // Held weakly, so an open page does not keep its player alive.
    engine::WeakRef<Player> player_;
};

// A running scene at 1280 x 720 drawn into a recording renderer, the HUD fixtures as resource root
// (with their sheets loaded), a shared 20 x 20 level in the scene, a clean bus with a tap on the
// messages menus send, and every sound asked for kept. Not the tutorial, animations on.
class HudTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        VTLMessageRouter::sharedMessageController()->clear();
        // Must come before the catalogue and the sheets are loaded, since the sheets are named
        // relative to this root.
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/hud");
        // Empties the catalogue first, so that it is filled anew and holds nothing from an earlier
        // test.
        resetItemDict();
        initItemDict();
        for (const char* sheet :
             {"radial-icons.plist", "items.plist", "equip-slots.plist", "skill-icons-wizard.plist",
              "skill-lights.plist", "buffs.plist", "multiplayer-coins.plist", "hud-border.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        addFighterFrames();
        GameSettings* settings = getGameSettings();
        settings->inTutorial = false;
        settings->noAnimationToggled = false;
        settings->currentRun.score = 0;
        director().setWinSizeInPixels(engine::Size(1280.0f, 720.0f));
        // The same size as in pixels, so one unit of the scene is one pixel in the recorded
        // drawing.
        director().setWinSize(engine::Size(1280.0f, 720.0f));
        director().runWithScene(engine::Scene::create());
        director().setRenderer(&renderer);
        // A loop of zero seconds lets the director take up the new scene without moving time on;
        // scene() is used just below.
        director().mainLoop(0.0f);
        map_ = VTLMap::createForLoading();
        map_->setMapSize(20, 20);
        scene()->addChild(map_.get());
        engine::AudioEngine::getInstance().setDevice(&audio);
        // Only the types listed here are recorded. A test that asks the tap for another type will
        // count 0 even if the message was sent, so add the type here first.
        tap_ = MessageTap::create(
            {MessageTypeItemUseTriggered, MessageTypeThrowItemRequested, MessageTypePassRequested,
             MessageTypeSkillRequested, MessageTypeBuffApplied, MessageTypeLogRequested,
             MessageTypeTitleSceneRequested, MessageTypeSkillPurchased, MessageTypeStatsMenuClosed,
             MessageTypePushResponder, MessageTypePopResponder, MessageTypeTutorialNodeDismissed,
             MessageTypeItemDropped});
        tap_->registerForMessages();
    }

    void TearDown() override {
        // The audio engine was given the address of a fixture member, which is destroyed after
        // TearDown, so it must let go of it here.
        engine::AudioEngine::getInstance().setDevice(nullptr);
        VTLMessageRouter::sharedMessageController()->clear();
        // The fixture's own references go before the shared map and the director are taken down,
        // so they do not keep those objects alive past that point.
        tap_ = nullptr;
        hud_ = nullptr;
        input_ = nullptr;
        map_ = nullptr;
        VTLMap::destroySharedMap();
        // The settings outlive the test, so flags that a test switched on are put back for the
        // next one.
        getGameSettings()->inTutorial = false;
        getGameSettings()->noAnimationToggled = false;
        director().end();
        // Drained last, so that autoreleased objects from the test and from the steps above are
        // let go before the next test starts.
        engine::AutoreleasePool::getInstance().drain();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::Scene* scene() { return director().getRunningScene(); }
    static void frame() { director().mainLoop(kFrame); }

    // A player of the class on the cell of the level, full of health and energy, with its fist only,
    // nothing carried and the fixture's fighter looks.
    Player* addPlayer(PlayerClass playerClass, MapPoint cell = MapPoint{5, 5}) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass, nullptr);
        // Clears whatever the class brings with it, so a test's items and skills are exactly the
        // ones it adds.
        player->getInventory()->removeAllObjects();
        player->getSkills()->removeAllObjects();
        player->setMaxInvSize(16);
        // Each maximum is set before its current value, so the player starts at 40 of 40 health
        // and 20 of 20 energy whatever limits the class had.
        player->setMaxHealth(40.0f);
        player->setHealth(40.0f);
        player->setMaxEnergy(20.0f);
        player->setEnergy(20.0f);
        player->setSprite("fighter", "fighter", "fighter");
        player->setMapPoint(cell);
        map_->setPlayer(player);
        return player;
    }

    static SuperItem* item(const char* name) { return itemWithName(name, true); }

    // An active skill of the player whose model has the costs given.
    static Skill* addActiveSkill(Player* player, const char* name, int level,
                                 _skillSlot slot = SkillSlotTopLeft1, int maxLevel = 3) {
        auto* model = new TurnActionModel(name);
        model->autorelease();
        // The level is set on the model as well as passed to the skill, so the two agree.
        model->level = level;
        // The description is made from the name: a skill called "Heal" gets "Heal text", which a
        // test can look for on screen.
        Skill* skill = Skill::createSkill(player, name, level, maxLevel, nullptr, model,
                                          std::string(name) + " text", slot, false);
        player->getSkills()->addObject(skill);
        return skill;
    }

    // The HUD of the level's players, registered, its root in the scene.
    HudLayer* buildHud() {
        // Call after addPlayer, since the HUD is created from the level's players. The fixture
        // keeps the layer itself because only its root node goes into the scene.
        hud_ = HudLayer::create(map_->getPlayers());
        hud_->registerForMessages();
        scene()->addChild(hud_->getHud(), 10);
        return hud_.get();
    }

    // An input layer binding the level's players to controllers 1 to 4 in slot order, registered.
    GameInputLayer* bindInput() {
        input_ = GameInputLayer::create();
        unsigned controller = 0;
        for (const engine::RefPtr<Player>& player : map_->getPlayers()) {
            if (player) {
                // The number goes up only for a slot that holds a player, so empty slots use up no
                // controller: with players in the first and third slots, they get controllers 1
                // and 2.
                input_->mapPlayerToController(player.get(), ++controller);
            }
        }
        input_->registerForMessages();
        return input_.get();
    }

    static void post(_messageType type, engine::Ref* actor = nullptr) {
        VTLMessage* message = VTLMessage::create(type);
        // Without an actor the argument is set to null, for messages that concern no one player.
        message->setObjectForArg(actor, MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }

    static void postText(_messageType type, const char* text) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(engine::String::create(text), MessageArgText);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }

    int timesPlayed(const std::string& sound) const {
        int times = 0;
        for (const std::string& played : audio.effectsPlayed()) {
            // Counts exact matches of the name since the device was created or last cleared; each
            // test has a device of its own.
            times += played == sound ? 1 : 0;
        }
        return times;
    }

    // The director and the audio engine are given the addresses of these two recorders. They are
    // declared before the references below, so they are destroyed after them.
    engine::RecordingRenderer renderer;
    engine::RecordingAudioDevice audio;
    engine::RefPtr<VTLMap> map_;
    engine::RefPtr<HudLayer> hud_;
    engine::RefPtr<GameInputLayer> input_;
    engine::RefPtr<MessageTap> tap_;

private:
    static void addFighterFrames() {
        // Static because the sprite-frame cache is shared by all tests in the process: the first
        // test makes the frames and later ones return early.
        static engine::RefPtr<engine::Texture> texture;
        if (texture) {
            return;
        }
        texture = engine::Texture::createWithSize("fighter-frames.png", engine::Size(128, 32));
        // Cuts the 128 pixel wide texture into four squares of 32. Frame 3 starts at x = 64 and is
        // named "fighter_03.png"; the fixed "0" in the name suits single digits only.
        for (int frame = 1; frame <= 4; ++frame) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture.get(), engine::Rect(32.0f * (frame - 1), 0, 32, 32)),
                "fighter_0" + std::to_string(frame) + ".png");
        }
    }
};

}  // namespace hud_test

#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "svn/core/VTLController.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/InventoryMenu.h"
#include "svn/interface/LogTextBox.h"
#include "svn/interface/MultiplayerCoin.h"
#include "svn/interface/Radial.h"
#include "svn/interface/SettingsMenu.h"
#include "svn/interface/Shop.h"
#include "svn/interface/StatsMenu.h"
#include "svn/interface/TutorialIndicator.h"
#include "svn/items/SkillsMenu.h"
#include "svn/world/Fog.h"
#include "svn/world/VTLMap.h"

class Player;
class VTLMessage;

// The heads-up display of one level. It is a receiver on the bus, not a node: it owns the root node
// that the game scene adds above the level, and it answers the messages that change what the players
// see. For each player of the level's four slots it builds a panel (meters, backstab counter, class
// coin, pick-up hint) and the player's menus; once it builds the log, the fog, the cutscene panel,
// the shop and, in the tutorial, the reminder of the help pages.
//
// Per-slot parts go by the slot number; the meters and every place on screen by the panel index,
// which counts the players before this one. The players are not held: a request for a player the HUD
// does not hold (or one that is gone) is ignored with a log line.
class HudLayer : public VTLController {
public:
    using PlayerSlots = std::array<engine::RefPtr<Player>, VTLMap::kPlayerSlots>;
    static constexpr int kSlots = VTLMap::kPlayerSlots;
    // The answer of indexForPlayer for a player in no slot.
    static constexpr int kNoSlot = kSlots;

    // A new autoreleased display for the level's player slots; empty slots build nothing.
    static HudLayer* create(const PlayerSlots& players);
    ~HudLayer() override;

    // The root node, scale 1.
    engine::Node* getHud() const { return root_.get(); }
    // The first slot holding the player; 4 for none.
    int indexForPlayer(const Player* player) const;

    // The places on screen of a panel's parts, by panel index, for a window of that size in pixels.
    static engine::Vec2 hudMeterPositionForIndex(int index, const engine::Size& window);
    static engine::Vec2 invMenuPositionForIndex(int index, const engine::Size& window);
    static engine::Vec2 skellyVengeanceIconPositionForIndex(int index, const engine::Size& window);
    static engine::Vec2 itemPickupLabelPositionForIndex(int index, const engine::Size& window);

    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    // The handlers, one per message type.
    void shopRequested(VTLMessage* message);
    void playerTurnDecided(VTLMessage* message);
    void refreshItemPickupLabels();
    void turnEnded();
    void logRequested(VTLMessage* message);
    void inventoryRequested(VTLMessage* message);
    void radialRequested(VTLMessage* message);
    void skillsRequested(VTLMessage* message);
    void statsRequested(VTLMessage* message);
    void settingsRequested(VTLMessage* message);
    void cutsceneBegan();
    void cutsceneEnded();
    void cutsceneTextRequested(VTLMessage* message);
    void tutorialNodeRequested(VTLMessage* message);
    void tutorialNodeDismissed();

    engine::Node* getStatMeterGroup(int panel) const;
    InventoryMenu* getInventoryMenu(int slot) const;
    Radial* getRadial(int slot) const;
    SkillsMenu* getSkillsMenu(int slot) const;
    StatsMenu* getStatsMenu(int slot) const;
    SettingsMenu* getSettingsMenu(int slot) const;
    MultiplayerCoin* getCoin(int slot) const;
    engine::Label* getPickupLabel(int slot) const;
    engine::Node* getBackstabLabel(int slot) const;
    Shop* getShop() const { return shop_.get(); }
    LogTextBox* getLog() const { return log_.get(); }
    HudElementBg* getCutscenePanel() const { return cutscenePanel_.get(); }
    TutorialIndicator* getTutorialIndicator() const { return tutorialIndicator_.get(); }
    engine::Node* getTutorialNode() const { return tutorialNode_.get(); }
    Fog* getFog() const { return fog_.get(); }

private:
    struct PlayerParts {
        engine::WeakRef<Player> player;
        engine::RefPtr<InventoryMenu> inventory;
        engine::RefPtr<Radial> radial;
        engine::RefPtr<SkillsMenu> skills;
        engine::RefPtr<StatsMenu> stats;
        engine::RefPtr<SettingsMenu> settings;
        engine::RefPtr<MultiplayerCoin> coin;
        engine::RefPtr<engine::Label> pickupLabel;
        engine::RefPtr<engine::Node> backstabLabel;
    };

    HudLayer() = default;
    void initWithPlayers(const PlayerSlots& players);
    void buildPanel(std::size_t slot, Player* player, int panel, engine::Node* coinHolder, bool inTutorial);
    engine::Node* createStatMetersForPlayer(Player* player);
    // The slot of the request's player; kNoSlot, with a log line, for a player the HUD does not hold.
    int slotOfRequest(VTLMessage* message, const char* request) const;
    // The player's place on screen in the root's space.
    engine::Vec2 screenPlaceOf(Player* player) const;
    template <typename Menu>
    void openMenuAtPlayer(Player* player, Menu* menu, float drop);
    bool isSlot(int slot) const { return slot >= 0 && slot < kSlots; }

    std::array<PlayerParts, kSlots> slots_;
    std::array<engine::RefPtr<engine::Node>, kSlots> statMeterGroups_;
    engine::RefPtr<Shop> shop_;
    engine::Size windowSize_;
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<LogTextBox> log_;
    engine::RefPtr<engine::Node> tutorialNode_;
    // The player whose input stack holds the help node's responder.
    engine::WeakRef<Player> tutorialNodePlayer_;
    engine::RefPtr<HudElementBg> cutscenePanel_;
    engine::WeakRef<TutorialIndicator> tutorialIndicator_;
    engine::RefPtr<Fog> fog_;
};

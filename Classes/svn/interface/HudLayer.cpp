#include "svn/interface/HudLayer.h"

#include "svn/core/VTLMessage.h"
#include "svn/world/Player.h"

HudLayer* HudLayer::create(const PlayerSlots& players) {
    auto* hud = new HudLayer();
    hud->initWithPlayers(players);
    hud->autorelease();
    return hud;
}

HudLayer::~HudLayer() = default;

void HudLayer::initWithPlayers(const PlayerSlots& players) {
    root_ = engine::Node::create();
    root_->setScale(1.0f);
    for (std::size_t slot = 0; slot < players.size(); ++slot) {
        players_[slot] = players[slot].get();
    }
}

void HudLayer::initializeDefaultRegistry() {
    for (_messageType type :
         {MessageTypeLogRequested, MessageTypeInventoryRequested, MessageTypeRadialRequested,
          MessageTypeSkillsMenuRequested, MessageTypeStatsMenuRequested, MessageTypeSettingsMenuRequested,
          MessageTypeShopRequested, MessageTypeCutsceneBegan, MessageTypeCutsceneEnded,
          MessageTypeCutsceneTextRequested, MessageTypeTutorialNodeRequested,
          MessageTypeTutorialNodeDismissed, MessageTypePlayerTurnDecided, MessageTypeTurnEnded,
          MessageTypeItemDropped, MessageTypeItemPickedUp, MessageTypeActorMoved}) {
        addMessageTypeToRegistry(type);
    }
}

void HudLayer::updateWithMessage(VTLMessage*) {}

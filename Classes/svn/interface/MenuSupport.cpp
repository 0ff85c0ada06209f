/*
 * Supplies the building blocks the menus share: sprite creation with crisp sampling, frame
 * switching, labels, d-pad translation and the input stack messages. The sprite helpers all end in
 * makeCrisp, so a picture keeps hard pixel edges however it was made or changed. The two message
 * functions only post to the shared router; they neither show nor hide a menu.
 */
#include "svn/interface/MenuSupport.h"

#include "engine/base/Log.h"
#include "engine/data/Integer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Player.h"

namespace {

constexpr int kMenuResponderKind = 1;

}  // namespace

void makeCrisp(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    // The sampling mode belongs to the texture, so it also applies to other sprites that draw from
    // the same sheet.
    if (engine::Texture* texture = sprite->getTexture()) {
        texture->setAliasTexParameters();
    }
}

engine::Sprite* createCrispPicture(const std::string& file) {
    engine::Sprite* picture = engine::Sprite::create(file);
    makeCrisp(picture);
    return picture;
}

engine::Sprite* createFrameSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    makeCrisp(sprite);
    return sprite;
}

bool showSpriteFrame(engine::Sprite* sprite, const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    // Both checks come before any change, so a failed call leaves the old picture standing. The
    // log key includes the frame name, which lets different missing frames each report once.
    if (sprite == nullptr || frame == nullptr) {
        engine::logOnce("menu frame " + frameName, "menus: the sprite frame %s is missing",
                        frameName.c_str());
        return false;
    }
    sprite->setDisplayFrame(frame);
    // The new frame may lie on a different texture from the old one, so the sampling mode is set
    // again.
    makeCrisp(sprite);
    return true;
}

// Numbers 0 to 9 are padded to two digits: stem "a" gives "a_07.png" for 7 and "a_12.png" for 12.
// A negative number gets no padding, so -1 gives "a_-1.png".
std::string numberedFrameName(const std::string& stem, int number) {
    return stem + (number >= 0 && number < 10 ? "_0" : "_") + std::to_string(number) + ".png";
}

engine::Label* createMenuLabel(const std::string& text, float fontSize, const engine::Size& box,
                               engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                               const engine::Color3B& colour) {
    engine::Label* label = engine::Label::create(text, kMenuFont, fontSize, box, hAlignment, vAlignment);
    label->setColor(colour);
    return label;
}

_VTLDirection directionOfDpad(_ouyaControllerButton button) {
    switch (button) {
        case OuyaButtonDpadUp:
            return DirectionUp;
        case OuyaButtonDpadDown:
            return DirectionDown;
        case OuyaButtonDpadRight:
            return DirectionRight;
        case OuyaButtonDpadLeft:
            return DirectionLeft;
        default:
            return DirectionNone;
    }
}

// Carries the node as well as the player, whereas the pop names just the player. A pop therefore
// has to be matched to its push by the order of posting.
void postMenuResponderPushed(Player* player, engine::Node* menu) {
    VTLMessage* message = VTLMessage::create(MessageTypePushResponder);
    message->setObjectForArg(engine::Integer::create(kMenuResponderKind), MessageArgKind);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(menu, MessageArgNode);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void postResponderPopped(Player* player) {
    VTLMessage* message = VTLMessage::create(MessageTypePopResponder);
    message->setObjectForArg(player, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

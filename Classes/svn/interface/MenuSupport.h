#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/OuyaControllerButton.h"

class Player;

// The pieces every in-game menu is made of: crisp small pictures, sheet frames by name, text in the
// interface font, and the two messages that put a menu on its player's input stack and take it off.

// The interface font.
inline constexpr const char* kMenuFont = "PixAntiqua.ttf";

// Draws the sprite's picture with nearest-neighbour sampling; a placeholder is left as it is.
void makeCrisp(engine::Sprite* sprite);
// A crisp picture of the whole file.
engine::Sprite* createCrispPicture(const std::string& file);
// A crisp sprite of a sheet frame; a missing frame draws the placeholder.
engine::Sprite* createFrameSprite(const std::string& frameName);
// Shows the frame on the sprite and gives true; a missing frame leaves the sprite as it is, logs once
// per name and gives false.
bool showSpriteFrame(engine::Sprite* sprite, const std::string& frameName);
// "<stem>_0<n>.png", or "<stem>_<n>.png" from 10 on: how the sheets number their frames.
std::string numberedFrameName(const std::string& stem, int number);

// A label of the text in the interface font, coloured.
engine::Label* createMenuLabel(const std::string& text, float fontSize, const engine::Size& box,
                               engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                               const engine::Color3B& colour);

// The direction of a d-pad button; none for any other button.
_VTLDirection directionOfDpad(_ouyaControllerButton button);

// Message 50: a menu responder (kind 1) for the menu node goes on the player's input stack.
void postMenuResponderPushed(Player* player, engine::Node* menu);
// Message 51: the player's input stack loses its top responder.
void postResponderPopped(Player* player);

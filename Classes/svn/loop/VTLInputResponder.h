#pragma once

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "svn/loop/KeyMapping.h"
#include "svn/world/Player.h"

// One entry of a player's input stack: it receives the characters of its player's buttons while it is
// on top. It keeps a copy of the player's mapping, taken when it was made, to read the characters
// back as buttons. The player is not held: a player that is gone reads as none.
class VTLInputResponder : public engine::Ref {
public:
    virtual void buttonPressed(char c) = 0;
    virtual void buttonReleased(char c) = 0;

    const KeyMapping& getMapping() const { return mapping_; }
    Player* getPlayer() const { return player_.get(); }

protected:
    VTLInputResponder(const KeyMapping& mapping, Player* player) : mapping_(mapping), player_(player) {}

private:
    KeyMapping mapping_;
    engine::WeakRef<Player> player_;
};

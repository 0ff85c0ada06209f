#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class Actor;

// A knife with an actor's backstab count, 1 to 3, refreshed every 0.4 seconds while it is in the scene;
// hidden at 0. The actor is watched, not owned: once it is gone the label keeps what it shows.
class BackstabCounterLabel : public engine::Node {
public:
    static BackstabCounterLabel* create(Actor* actor);

    void onEnter() override;
    void updateCounter(float dt);

    engine::Sprite* getNumberSprite() const { return numberSprite_.get(); }

private:
    BackstabCounterLabel() = default;
    bool initWithActor(Actor* actor);
    void showCount(int count);

    engine::WeakRef<Actor> actor_;
    engine::RefPtr<engine::Sprite> numberSprite_;
};

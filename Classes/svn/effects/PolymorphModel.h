#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/effects/BuffModel.h"

// A change of look for a number of turns: the actor takes another image, animation prefix and
// animation file, playing "morph-in" when the new look has it; at the end it takes its old look back
// while the leaving look plays "morph-out" on its own sprite. Replace. Saved as type 41.
class PolymorphModel : public BuffModel {
public:
    PolymorphModel() = default;

    // Named "Polymorph", lasting the turns given, into the look of those names.
    static PolymorphModel* createPolymorphModel(int turns, const std::string& image,
                                                const std::string& animationPrefix,
                                                const std::string& animationFile);

    // Records the old look and puts on the new one.
    void applyToActor(Actor* actor) override;
    // Gives the old look back.
    void unapplyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 41; }

    // The end of "morph-out": the leaving sprite goes.
    void unapplyFinished();

    const std::string& getOldImage() const { return oldImage_; }
    engine::Sprite* getLeavingSprite() const { return leavingSprite_.get(); }

protected:
    // The base keys, then "newSpriteName", "oldSpriteName", "newSpriteAnimPrefix",
    // "oldSpriteAnimPrefix", "newSpriteAnimFile", "oldSpriteAnimFile".
    void describe(RecordArchive& archive) override;

private:
    std::string newImage_;
    std::string oldImage_;
    std::string newAnimationPrefix_;
    std::string oldAnimationPrefix_;
    std::string newAnimationFile_;
    std::string oldAnimationFile_;
    engine::RefPtr<engine::Sprite> leavingSprite_;
};

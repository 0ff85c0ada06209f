#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/KeyMapping.h"
#include "svn/meta/Cutscene.h"
#include "svn/meta/SceneKeyboard.h"

// The game's ending after Satan's death: eight frames of pictures to "Grand Finale.mp3", closing with
// the crowd, the credits, the logos and a last picture, then the score scene. 145.2 s without load
// delays. Only typed characters reach it (a controller cannot skip it): player 1's Home character makes
// the running frame the last one.
class FinaleCutscene : public engine::Scene, public Cutscene, public SceneKeyboard {
public:
    static constexpr float kSceneScale = 2.0f;
    static constexpr int kFrameCount = 8;
    static constexpr std::size_t kRoleLineLength = 36;

    static FinaleCutscene* create();
    FinaleCutscene();
    ~FinaleCutscene() override;

    void onEnter() override;
    void onExit() override;

    void runNextFrame() override;
    void cutsceneFinished() override;
    void populateAssetsForFrame(int frame) override;
    void frameWillEnd();

    void insertText(const char* text, int length) override;
    void deleteBackward() override {}

    // Shows the next credit line, 2.4 s each, until none is left.
    void nextCredit();

    // The sixteen credit lines in the order they are shown.
    static std::vector<std::string> creditLines();
    // Role, dots, name: kRoleLineLength characters in all.
    static std::string roleLine(const std::string& role, const std::string& name);

    const engine::Size& getSceneSize() const { return sceneSize_; }
    // The scale that stretches a 1 x 1 wipe picture over the whole scene.
    float wipeScale() const;
    engine::Label* getUpperLabel() const { return upperLabel_.get(); }
    engine::Label* getLowerLabel() const { return lowerLabel_.get(); }
    engine::Label* getCreditLabel() const { return creditLabel_.get(); }
    std::size_t getCreditsLeft() const { return credits_->count(); }

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void frame8();
    // A picture of the running frame placed in the scene.
    engine::Sprite* place(int index, const engine::Vec2& position, int z, bool transparent);
    engine::Sprite* placeWipe(int index, int z);
    void endFrameAfter(engine::Node* node, engine::FiniteTimeAction* timeline);
    engine::Vec2 middle() const { return engine::Vec2(sceneSize_.width / 2.0f, sceneSize_.height / 2.0f); }

    engine::Size sceneSize_;
    engine::RefPtr<engine::Array> credits_;
    std::array<KeyMapping, 4> keyMappings_;
    engine::RefPtr<engine::Label> upperLabel_;
    engine::RefPtr<engine::Label> lowerLabel_;
    engine::RefPtr<engine::Label> creditLabel_;
};

/*
 * Draws scenes of sprites through the Director into a RecordingRenderer and inspects the recorded
 * calls instead of pixels. The fixture loads the hero sheet, starts a scene and gives the Director
 * the recorder. A test adds sprites, turns the main loop with drawFrame and then looks calls up by
 * kind and name; before drawFrame there is nothing of the scene to find. The checks cover drawing
 * order, corner positions, texture coordinates, colour, scaling, placeholders and batches.
 */
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/scene/Placeholder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"

namespace engine {
namespace {

using Call = RecordingRenderer::Call;

class SpriteDrawTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("hero.plist"));
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        Director::getInstance().setRenderer(&renderer_);
    }

    Sprite* addSprite(Node* parent, const std::string& frame, Vec2 position, int z = 0) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(position);
        parent->addChild(sprite, z);
        return sprite;
    }

    void drawFrame() { Director::getInstance().mainLoop(1.0f / 30.0f); }

    // Reports a missing call as a failure but returns an empty static one, so the test goes on to
    // its remaining checks instead of following a null pointer.
    const Call& call(const char* kind, const std::string& name) {
        const Call* found = renderer_.find(kind, name);
        EXPECT_NE(found, nullptr) << kind << ":" << name;
        static const Call none;
        return found != nullptr ? *found : none;
    }

    Vertex vertex(const Call& drawn, int corner) {
        auto vertices = renderer_.vertices(drawn);
        // A corner past the recorded vertices gives a default vertex instead of reading beyond the
        // end; corner must not be negative.
        return corner < static_cast<int>(vertices.size()) ? vertices[corner] : Vertex{};
    }

    RecordingRenderer renderer_;
    RefPtr<Scene> scene_;
};

// Sprite quads store their corners row by row, so index 2 is the top left and not the next corner
// around the edge.
constexpr int kBottomLeft = 0;
constexpr int kBottomRight = 1;
constexpr int kTopLeft = 2;
constexpr int kTopRight = 3;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(SpriteDrawTest, DrawsInZOrderWithTiesInArrivalOrder) {
    Sprite* top = addSprite(scene_, "hero_idle_0.png", {100, 100}, 1);
    addSprite(scene_, "hero_idle_1.png", {200, 100}, 0);
    addSprite(scene_, "hero_idle_2.png", {300, 100}, 0);
    addSprite(scene_, "hero_trim.png", {400, 100}, -1);
    addSprite(top, "hero_turned.png", {0, 0}, 0);
    addSprite(top, "hero_extra.png", {0, 0}, -2);  // absent: drawn as a placeholder
    drawFrame();
    // Lower z comes first and equal z keeps the order of adding. Children with negative z come
    // before their parent and the others after it, so the placeholder at -2 precedes
    // hero_idle_0.png and hero_turned.png follows. A placeholder makes two calls, which is why its
    // name appears twice.
    EXPECT_EQ(
        renderer_.drawOrder(),
        (std::vector<std::string>{"Sprite:hero_trim.png", "Sprite:hero_idle_1.png", "Sprite:hero_idle_2.png",
                                  "Placeholder:hero_extra.png", "Placeholder:hero_extra.png",
                                  "Sprite:hero_idle_0.png", "Sprite:hero_turned.png"}));
    const Call& drawn = call("Sprite", "hero_idle_0.png");
    EXPECT_EQ(drawn.info.z, 1);
    EXPECT_EQ(drawn.texture, TextureCache::getInstance().textureForKey("hero.png"));
}

TEST_F(SpriteDrawTest, QuadFollowsAnchorFlipAndTextureRectangle) {
    addSprite(scene_, "hero_idle_1.png", {100, 50});
    Sprite* anchored = addSprite(scene_, "hero_idle_2.png", {200, 50});
    anchored->setAnchorPoint({0, 0});
    Sprite* flipped = addSprite(scene_, "hero_idle_0.png", {300, 50});
    flipped->setFlipX(true);
    Sprite* turned = addSprite(scene_, "hero_turned.png", {400, 50});
    drawFrame();

    const Call& centred = call("Sprite", "hero_idle_1.png");
    expectNear(centred.info.position, {100, 50});
    expectNear(vertex(centred, kBottomLeft).position, {92, 42});
    expectNear(vertex(centred, kTopRight).position, {108, 58});
    // The frame lies at x 16 to 32 and y 0 to 16 in the 64 by 32 texture: 16/64 = 0.25, 32/64 =
    // 0.5 and 16/32 = 0.5, with v = 0 at the top.
    expectNear(vertex(centred, kBottomLeft).texCoord, {0.25f, 0.5f});
    expectNear(vertex(centred, kTopRight).texCoord, {0.5f, 0.0f});

    const Call& cornered = call("Sprite", "hero_idle_2.png");
    expectNear(cornered.info.position, {200, 50});
    expectNear(vertex(cornered, kBottomLeft).position, {200, 50});

    // Mirrored: the picture's left edge is drawn on the right.
    const Call& mirrored = call("Sprite", "hero_idle_0.png");
    expectNear(vertex(mirrored, kBottomLeft).position, {308, 42});
    // Flipping swaps the positions and leaves the texture coordinates with their corners, so the
    // corner constants name sides of the picture, not of the screen.
    expectNear(vertex(mirrored, kBottomLeft).texCoord, {0.0f, 0.5f});
    expectNear(vertex(mirrored, kBottomRight).position, {292, 42});

    // Stored a quarter turned clockwise in the 12x20 cell at (48,0).
    EXPECT_EQ(turned->getContentSize(), Size(20, 12));
    const Call& quarter = call("Sprite", "hero_turned.png");
    // The cell covers x 48 to 60 and y 0 to 20. The picture's top edge runs down the cell's right
    // side, so both top corners have u = 60/64 while v grows from top left to top right.
    expectNear(vertex(quarter, kTopLeft).texCoord, {60.0f / 64, 0});
    expectNear(vertex(quarter, kTopRight).texCoord, {60.0f / 64, 20.0f / 32});
    expectNear(vertex(quarter, kBottomRight).texCoord, {48.0f / 64, 20.0f / 32});
    expectNear(vertex(quarter, kBottomLeft).texCoord, {48.0f / 64, 0});
}

TEST_F(SpriteDrawTest, OpacityAndTintStayWithTheNodeWhileHidingCascades) {
    Sprite* parent = addSprite(scene_, "hero_idle_0.png", {100, 100});
    parent->setOpacity(100);
    parent->setColor({255, 0, 0});
    addSprite(parent, "hero_idle_1.png", {0, 0});
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene_->addChild(hidden);
    addSprite(hidden, "hero_idle_2.png", {0, 0});
    drawFrame();

    const Call& faded = call("Sprite", "hero_idle_0.png");
    EXPECT_EQ(faded.info.opacity, 100);
    EXPECT_EQ(faded.info.color, (Color3B{255, 0, 0}));
    EXPECT_EQ(vertex(faded, kBottomLeft).color, (Color4B{255, 0, 0, 100}));
    // The parent's opacity of 100 and its red don't reach the child. Hiding does: no call is
    // recorded for the sprite beneath the invisible node.
    const Call& child = call("Sprite", "hero_idle_1.png");
    EXPECT_EQ(child.info.opacity, 255);
    EXPECT_EQ(vertex(child, kBottomLeft).color, (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(renderer_.find("Sprite", "hero_idle_2.png"), nullptr);
}

TEST_F(SpriteDrawTest, SceneScaledAboutItsOrigin) {
    struct Case {
        const char* how;
        bool byView;
    };
    // Scaling by the view or by the scene must give the same result: (300,150) * 0.666 =
    // (199.8,99.9), and the bottom-left corner (292,142) lands at about (194.5,94.6).
    for (const Case& sample : {Case{"view transform", true}, Case{"scene scale", false}}) {
        SCOPED_TRACE(sample.how);
        RefPtr<Scene> scene = Scene::create();
        Director::getInstance().replaceScene(scene);
        Sprite* sprite = addSprite(scene, "hero_idle_0.png", {300, 150});
        addSprite(sprite, "hero_idle_1.png", {0, 0});
        AffineTransform scale;
        scale.a = scale.d = 0.666f;
        if (sample.byView) {
            Director::getInstance().setViewTransform(scale);
        } else {
            scene->setScale(0.666f);
        }
        drawFrame();
        // Reset before the next case, where a leftover view transform would multiply with the
        // scene's own scale.
        Director::getInstance().setViewTransform(AffineTransform::identity());

        const Call& drawn = call("Sprite", "hero_idle_0.png");
        expectNear(drawn.info.position, {199.8f, 99.9f});
        expectNear(vertex(drawn, kBottomLeft).position, {(300 - 8) * 0.666f, (150 - 8) * 0.666f});
        // The child's origin is its parent's bottom-left corner.
        expectNear(call("Sprite", "hero_idle_1.png").info.position, {(300 - 8) * 0.666f, (150 - 8) * 0.666f});
    }
}

TEST_F(SpriteDrawTest, MissingFrameDrawsPlaceholderAndLogsOnce) {
    LogCapture capture;
    Sprite* ghost = addSprite(scene_, "ghost_walk_0.png", {50, 60});
    addSprite(scene_, "ghost_walk_0.png", {150, 60});
    EXPECT_EQ(ghost->getContentSize(), Placeholder::kMissingFrameSize);
    EXPECT_TRUE(ghost->isShowingPlaceholder());
    drawFrame();
    drawFrame();
    EXPECT_EQ(capture.count("ghost_walk_0.png"), 1);

    std::vector<const Call*> marks = renderer_.findAll("Placeholder", "ghost_walk_0.png");
    // Two sprites with two calls each make four although drawFrame ran twice, so the recorder
    // holds the latest frame and not the sum.
    ASSERT_EQ(marks.size(), 4u);  // per sprite: the box, then its letters
    const Call& box = *marks[0];
    EXPECT_EQ(box.type, RecordingRenderer::CallType::Triangles);
    EXPECT_EQ(box.texture, nullptr);
    expectNear(box.info.position, {50, 60});
    // The 40 by 40 box is centred on (50,60), so its first corner is (50 - 20, 60 - 20).
    expectNear(vertex(box, 0).position, {30, 40});
    EXPECT_EQ(vertex(box, 0).color, Placeholder::kOutlineColor);
    const Call& letters = *marks[1];
    EXPECT_EQ(letters.type, RecordingRenderer::CallType::Text);
    EXPECT_EQ(letters.text, "gho");
    EXPECT_EQ(letters.fontFile, "");
    EXPECT_EQ(letters.box, Size(40, 40));
}

TEST_F(SpriteDrawTest, MissingPictureDrawsPlaceholderOfItsSize) {
    Sprite* sprite = Sprite::create("absent_picture.png");
    sprite->setPosition({100, 100});
    scene_->addChild(sprite);
    drawFrame();
    EXPECT_EQ(sprite->getContentSize(), Texture::kPlaceholderSize);
    EXPECT_EQ(call("Placeholder", "absent_picture.png").info.kind, "Placeholder");
    EXPECT_EQ(renderer_.find("Sprite"), nullptr);
}

TEST(PlaceholderName, KeepsWholeCharacters) {
    EXPECT_EQ(Placeholder::shortName("hero.png"), "her");
    EXPECT_EQ(Placeholder::shortName("ab"), "ab");
    // Counts UTF-8 characters rather than bytes: the three characters kept here take five bytes,
    // and a cut after three bytes would keep two.
    EXPECT_EQ(Placeholder::shortName("\xc3\xa9t\xc3\xa9s"), "\xc3\xa9t\xc3\xa9");
}

TEST_F(SpriteDrawTest, DisplayFrameSwapsPictureAndSize) {
    Sprite* sprite = addSprite(scene_, "hero_idle_0.png", {0, 0});
    SpriteFrame* turned = SpriteFrameCache::getInstance().spriteFrameByName("hero_turned.png");
    sprite->setDisplayFrame(turned);
    EXPECT_EQ(sprite->getDisplayFrame(), turned);
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_FALSE(
        sprite->isFrameDisplayed(SpriteFrameCache::getInstance().spriteFrameByName("hero_idle_0.png")));
    // The size is the upright one of the new frame, not the 12 by 20 it takes up in the texture.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 12));
    EXPECT_EQ(sprite->getDisplayName(), "hero_turned.png");
}

TEST_F(SpriteDrawTest, BatchTakesOnlySpritesOfItsTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create("hero.png");
    scene_->addChild(batch);
    Sprite* member = Sprite::createWithSpriteFrameName("hero_idle_0.png");
    batch->addChild(member);
    LogCapture capture;
    // Refused in turn: a sprite of another texture, a plain node and a sprite whose frame is
    // missing. Each leaves one log entry and isn't added.
    batch->addChild(Sprite::createWithTexture(Texture::createWithSize("other.png", Size(8, 8))));
    batch->addChild(Node::create(), 3);
    batch->addChild(Sprite::createWithSpriteFrameName("ghost_batch.png"));
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(capture.count("function:addChild"), 3);

    SpriteFrame* before = member->getDisplayFrame();
    // A member can't switch to another texture either: the foreign frame is ignored and the old
    // one stays.
    member->setDisplayFrame(
        SpriteFrame::create(Texture::createWithSize("other.png", Size(8, 8)), Rect(0, 0, 8, 8)));
    EXPECT_EQ(member->getDisplayFrame(), before);

    drawFrame();
    EXPECT_EQ(renderer_.drawOrder(), (std::vector<std::string>{"Sprite:hero_idle_0.png"}));
}

}  // namespace
}  // namespace engine

/*
 * Tests the reading of sprite sheets into SpriteFrameCache, from the text form of points and
 * rectangles up to whole files. Loading a sheet involves two shared caches: frames are found by
 * name, and their texture by its own key. Further tests build sprites from those frames, add a
 * name twice, feed in damaged sheets and supply a texture by hand. Because the caches are shared,
 * the bad-sheet cases reset them before each entry.
 */
#include <optional>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

using SheetTest = SpriteTest;

TEST(SheetGeometryText, PointsAndRectsParseStrictly) {
    struct Case {
        const char* text;
        std::optional<Vec2> point;
    };
    // Spaces around braces and numbers, a minus sign and exponents are accepted, so 2e1 gives 20.
    // A plus sign, hexadecimal, inf, nan or text after the closing brace makes the whole string
    // invalid, which nullopt stands for.
    const Case points[] = {
        {"{3,4}", Vec2(3, 4)},     {" { -1.5 , 2e1 } ", Vec2(-1.5f, 20)},
        {"{3,4", std::nullopt},    {"{3,4}}", std::nullopt},
        {"{3;4}", std::nullopt},   {"{3}", std::nullopt},
        {"{,4}", std::nullopt},    {"{+3,4}", std::nullopt},
        {"{inf,4}", std::nullopt}, {"{nan,4}", std::nullopt},
        {"3,4", std::nullopt},     {"", std::nullopt},
        {"{3,4}x", std::nullopt},  {"{0x10,4}", std::nullopt},
    };
    for (const Case& sample : points) {
        EXPECT_EQ(SpriteFrameCache::parsePoint(sample.text), sample.point) << sample.text;
    }

    EXPECT_EQ(SpriteFrameCache::parseRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(SpriteFrameCache::parseRect(" { {1, 2} , {3 ,4} } "), Rect(1, 2, 3, 4));
    // In turn: a brace missing at the end, no comma between the pairs, no inner braces, a third
    // pair, a single pair, a brace too many and a missing number.
    for (const char* bad : {"{{1,2},{3,4}", "{{1,2}{3,4}}", "{1,2,3,4}", "{{1,2},{3,4},{5,6}}", "{{1,2}}",
                            "{{1,2},{3,4}}}", "{{1,2},{3,}}"}) {
        EXPECT_EQ(SpriteFrameCache::parseRect(bad), std::nullopt) << bad;
    }
}

TEST_F(SheetTest, ReadsNamesRectanglesTurnsAndOffsets) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("hero.plist"));
    EXPECT_EQ(cache.count(), 5u);

    Texture* texture = TextureCache::getInstance().textureForKey("hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(64, 32));

    SpriteFrame* idle = cache.spriteFrameByName("hero_idle_1.png");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getName(), "hero_idle_1.png");
    EXPECT_EQ(idle->getTexture(), texture);
    EXPECT_EQ(idle->getRectInPixels(), Rect(16, 0, 16, 16));
    EXPECT_FALSE(idle->isRotated());

    SpriteFrame* trimmed = cache.spriteFrameByName("hero_trim.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffsetInPixels(), Vec2(1, -2));
    EXPECT_EQ(trimmed->getOriginalSizeInPixels(), Size(16, 16));

    // Turned, it lies 12 wide and 20 high in the texture: 20 wide would not fit.
    SpriteFrame* turned = cache.spriteFrameByName("hero_turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the upright size of 20 by 12, so a bounds check has to swap the sides:
    // 48 + 12 = 60 fits in the width of 64, while 48 + 20 = 68 doesn't.
    EXPECT_EQ(turned->getRectInPixels(), Rect(48, 0, 20, 12));

    EXPECT_EQ(cache.spriteFrameByName("hero_idle_9.png"), nullptr);
}

TEST_F(SheetTest, OffsetChangedInPlaceIsSeenByEverySprite) {
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("hero.plist");
    RefPtr<Sprite> first = Sprite::createWithSpriteFrameName("hero_trim.png");
    RefPtr<Sprite> second = Sprite::createWithSpriteFrameName("hero_trim.png");
    AffineTransform identity;
    // The 12x10 picture sits centred in its 16x16 box, then moved by the offset (1,-2).
    EXPECT_EQ(first->makeQuad(identity).vertices[0].position, Vec2(3, 1));

    // getOffsetInPixels hands out a reference into the frame both sprites share, and makeQuad
    // picks the change up without the frame being set again: x goes from 2 + 1 = 3 to 2 + 5 = 7.
    SpriteFrameCache::getInstance().spriteFrameByName("hero_trim.png")->getOffsetInPixels().x += 4.0f;
    EXPECT_EQ(first->makeQuad(identity).vertices[0].position, Vec2(7, 1));
    EXPECT_EQ(second->makeQuad(identity).vertices[0].position, Vec2(7, 1));
}

TEST_F(SheetTest, FirstNameWins) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("hero.plist"));
    SpriteFrame* original = cache.spriteFrameByName("hero_idle_0.png");
    // A repeated name doesn't make the load fail: the old object stays under its name and the
    // sheet's new names are still added.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("hero_extra.plist"));
    EXPECT_EQ(cache.spriteFrameByName("hero_idle_0.png"), original);
    EXPECT_EQ(original->getRectInPixels(), Rect(0, 0, 16, 16));
    EXPECT_NE(cache.spriteFrameByName("hero_extra.png"), nullptr);

    cache.addSpriteFrame(SpriteFrame::create(original->getTexture(), Rect(1, 1, 2, 2)), "hero_idle_0.png");
    EXPECT_EQ(cache.spriteFrameByName("hero_idle_0.png"), original);
}

TEST_F(SheetTest, BadSheetsLogAndSkip) {
    struct Case {
        const char* sheet;
        // The expected return value: false when the sheet is refused as a whole, true when it was
        // read but single frames were left out.
        bool read;
        std::vector<std::string> kept;
        std::vector<std::string> skipped;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"nope.plist", false, {}, {}, {"sprite sheet 'nope.plist' could not be read"}},
        {"not_a_sheet.plist", false, {}, {}, {"sprite sheet 'not_a_sheet.plist' could not be read"}},
        {"bad_path.plist", false, {}, {"path_frame.png"}, {"'bad_path.plist' refused"}},
        {"bad_text.plist",
         true,
         {"text_ok.png"},
         {"short_rect.png", "no_comma.png", "bad_offset.png", "bad_rotated.png", "no_frame.png"},
         {}},
        {"bad_geometry.plist",
         true,
         {"geometry_ok.png"},
         {"outside.png", "negative.png", "turned_outside.png"},
         {}},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.sheet);
        // Without this, frames of an earlier sheet could still be found by name and blur the
        // checks that follow.
        resetCaches();
        LogCapture capture;
        EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sample.sheet), sample.read);
        for (const std::string& name : sample.kept) {
            EXPECT_NE(SpriteFrameCache::getInstance().spriteFrameByName(name), nullptr) << name;
        }
        for (const std::string& name : sample.skipped) {
            EXPECT_EQ(SpriteFrameCache::getInstance().spriteFrameByName(name), nullptr) << name;
            // A refused sheet is reported as a whole, with the text listed under logged; its
            // frames get a message of their own only when the sheet was read.
            if (sample.read) {
                EXPECT_EQ(capture.count("frame '" + name + "' skipped"), 1) << name;
            }
        }
        for (const std::string& text : sample.logged) {
            EXPECT_EQ(capture.count(text), 1) << text;
        }
    }
}

TEST_F(SheetTest, GivenTextureBoundsTheFrames) {
    Texture* narrow = Texture::createWithSize("narrow.png", Size(32, 32));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("hero.plist", narrow));
    // hero_idle_1.png spans x 16 to 32 and just touches the edge of the 32 wide texture, so it's
    // kept. hero_idle_2.png is dropped, yet the load still counts as successful.
    SpriteFrame* inside = SpriteFrameCache::getInstance().spriteFrameByName("hero_idle_1.png");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getTexture(), narrow);
    EXPECT_EQ(SpriteFrameCache::getInstance().spriteFrameByName("hero_idle_2.png"), nullptr);
    // The supplied texture stands in for the sheet's own, so hero.png doesn't enter the cache.
    EXPECT_EQ(TextureCache::getInstance().textureForKey("hero.png"), nullptr);
}

TEST_F(SheetTest, FramesOfAnAbsentTextureDrawAsPlaceholders) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("missing_texture.plist"));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("ghost_frame.png");
    EXPECT_TRUE(sprite->isShowingPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

}  // namespace
}  // namespace engine

/*
 * Builds a Fog from the level fixtures, checks its four child sprites, then draws it through a
 * recording renderer and reads back the calls. The fixture's resource root has to be set before
 * Fog::create, which is why it is set in SetUp; TearDown drains the shared autorelease pool. The
 * drawing half depends on the node being moved first, since the expected numbers include that
 * move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "svn/world/Fog.h"

namespace {

// "fog.png" of the fixtures is 300 x 200.
class FogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level"); }
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(FogTest, FourQuartersOverTwoHalfBlackBarsAroundAClearCorridor) {
    Fog* fog = Fog::create();
    ASSERT_EQ(fog->getChildrenCount(), 4u);
    // The picture is 300 x 200, so a quarter centred at (±150, ±100) touches both axes with its
    // inner edges and the four meet without gap or overlap.
    const struct {
        engine::Vec2 position;
        bool flipX;
        bool flipY;
    } quarters[] = {{{-150, -100}, false, true},
                    {{150, -100}, true, true},
                    {{-150, 100}, false, false},
                    {{150, 100}, true, false}};
    for (std::size_t index = 0; index < 4; ++index) {
        const engine::Node* quarter = fog->getChildren()[index].get();
        EXPECT_EQ(quarter->getPosition(), quarters[index].position) << index;
        EXPECT_EQ(quarter->isFlipX(), quarters[index].flipX) << index;
        EXPECT_EQ(quarter->isFlipY(), quarters[index].flipY) << index;
        EXPECT_EQ(quarter->getOpacity(), 128);
        EXPECT_EQ(quarter->getZOrder(), 0);
    }

    // Drawn where the node stands: the bars first, in node points moved by the node's position.
    fog->setPosition(1000.0f, 500.0f);
    engine::RecordingRenderer renderer;
    fog->visit(renderer, engine::AffineTransform::identity());
    const std::vector<std::string> order = renderer.drawOrder();
    // Two bars and four quarters make six calls, with the bars underneath.
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], "Fog:SolidRect");
    EXPECT_EQ(order[1], "Fog:SolidRect");
    std::vector<std::pair<float, float>> bars;
    for (const auto& call : renderer.calls()) {
        if (call.info.kind != "Fog") {
            continue;
        }
        EXPECT_EQ(call.shapeColor, (engine::Color4F{0.0f, 0.0f, 0.0f, 0.5f}));
        // The node stands at y 500, so -500 to 1500 is 1000 points either way. min and max make
        // the check independent of which corner is given first.
        EXPECT_EQ(std::min(call.from.y, call.to.y), -500.0f);
        EXPECT_EQ(std::max(call.from.y, call.to.y), 1500.0f);
        // Taking off the node's x of 1000 gives node points again: two bars 480 wide with 320
        // clear between them.
        bars.emplace_back(std::min(call.from.x, call.to.x) - 1000.0f,
                          std::max(call.from.x, call.to.x) - 1000.0f);
    }
    EXPECT_EQ(bars, (std::vector<std::pair<float, float>>{{-640.0f, -160.0f}, {160.0f, 640.0f}}));
}

}  // namespace

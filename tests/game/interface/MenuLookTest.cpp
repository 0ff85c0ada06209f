/*
 * Opens menus of the HUD through posted messages and checks both where their parts are drawn and
 * how the result looks. Each test calls openMenu first, whose frames fill the recording renderer;
 * drawnAt then reads positions from those calls. expectLooksLikeRecord draws the same scene once
 * more through SDL's software renderer, saves it and compares it pixel by pixel with a stored
 * picture. The fixture owns the SDL surface and renderer and shares the global sprite and texture
 * caches with other tests, so setup and teardown run in a fixed order.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/TextureCache.h"
#include "engine/sdl/SdlRenderer.h"
#include "support/HudTestSupport.h"
#include "support/ScratchFolder.h"
#include "svn/interface/HudElementBg.h"

namespace {

using hud_test::HudTest;

const std::string kScreens = std::string(VTL_FIXTURES_DIR) + "/hud/screens/";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr SDL_Color kParchment{230, 226, 207, 255};

// Owns one decoded image. A failed load leaves surface null, which must be ruled out before at()
// is called. Copying is deleted because two owners would free the same surface twice.
struct Picture {
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, so at()
            // and the comparison can index channels whatever format the image was stored in.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a picture that failed to load needs no check here.
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // The pixel at window point (x, y), y up.
    SDL_Color at(float x, float y) const {
        const int column = static_cast<int>(x);
        // SDL stores the top row first, so y is mirrored: in a picture 720 high, y = 0 reads row
        // 719 and y = 719 reads row 0. The point must lie inside the picture.
        const int row = surface->h - 1 - static_cast<int>(y);
        // The pitch is the length of a row in bytes and may include padding, so it is used instead
        // of width times 4.
        const auto* pixel = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch + column * 4;
        return SDL_Color{pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    SDL_Surface* surface = nullptr;
};

// A seeded game on the fixture level at 30 frames a second: a Wizard with skills, effects and items,
// the level's shop stocked, each menu opened through the HUD and drawn twice, into the recording
// renderer for its layout and through SDL into a picture compared with the committed one
// (VTL_UPDATE_LOOK=1 writes the fresh pictures over the committed ones instead).
class MenuLookTest : public HudTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        // The caches outlive a test. They are emptied before decoding is switched on, so that
        // textures cached earlier without pixels are not reused, and both steps precede the base
        // setup and the level that load sprites.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setDecodePixels(true);
        HudTest::SetUp();
        // A fixed seed makes the lrand48 sequence the same in each run, so anything drawn from it
        // cannot change the pictures.
        srand48(26);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target_, nullptr);
        // The renderer draws straight into target_, which therefore has to outlive it.
        sdlRenderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(sdlRenderer_, nullptr) << SDL_GetError();
        sdl_ = std::make_unique<engine::SdlRenderer>(sdlRenderer_);
        sdl_->setClearColor(engine::Color4B{24, 22, 30, 255});
        buildLevel();
    }
    void TearDown() override {
        // Things go down in reverse order of use: the scene first, then the wrapper around the SDL
        // renderer, the renderer itself, the surface it draws into, and SDL last. Emptying the
        // caches and switching decoding off returns the shared state to what other tests expect.
        HudTest::TearDown();
        sdl_.reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setDecodePixels(false);
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_FreeSurface(target_);
        IMG_Quit();
        SDL_Quit();
    }

    void buildLevel() {
        wizard = addPlayer(PlayerClassWizard, MapPoint{8, 6});
        // These values come back in the labels the tests search for: level 2 in "Lvl. 2 Wizard",
        // 20 in "Experience: 20", the skill point in "Credits:\n1" and the gold in "Total Gold:
        // 80".
        wizard->setLevel(2);
        wizard->gainXP(20);
        wizard->setSkillPoints(1.0f);
        wizard->setGold(80);
        wizard->getBuffModels()->removeAllObjects();
        // Teleport alone has a level above 0, which is why the skill wheel draws its icon and
        // leaves out the one for Confuse.
        addActiveSkill(wizard, "Teleport", 1, SkillSlotTopLeft1);
        addActiveSkill(wizard, "Confuse", 0, SkillSlotTopLeft2);
        addActiveSkill(wizard, "Purify", 0, SkillSlotTopRightRoot);
        for (const char* name : {"Sword", "Health Potion", "Copper Ring"}) {
            wizard->getInventory()->addObject(item(name));
        }
        // Two items leave the later cells of the shop empty; the shop test relies on that for cell
        // 5.
        for (const char* name : {"Sword", "Crown"}) {
            map_->getShopItems()->addObject(item(name));
        }
        buildHud();
        bindInput();
        // The wizard's origin goes to world space and back into the HUD's space, because the menus
        // are placed there. The HUD must already exist at this point.
        place = hud_->getHud()->convertToNodeSpace(wizard->convertToWorldSpace(engine::Vec2()));
    }

    // Opens the menu of the request and lets its panels grow into place.
    void openMenu(_messageType request) {
        post(request, wizard);
        // Fifteen frames at 30 a second give the opening animation half a second before positions
        // are read.
        for (int step = 0; step < 15; ++step) {
            frame();
        }
        ASSERT_EQ(input_->getResponderCount(0), 2u);
    }

    // The recorded call of that kind and name, relative to the menu's origin.
    engine::Vec2 drawnAt(const char* kind, const char* name, engine::Node* menu) const {
        const auto* call = renderer.find(kind, name);
        EXPECT_NE(call, nullptr) << kind << " " << name;
        // A function that returns a value cannot use ASSERT, so a missing call yields a point far
        // from any expected one, and the caller's position check fails instead of reading through
        // null.
        if (call == nullptr) {
            return engine::Vec2(-9999.0f, -9999.0f);
        }
        // Subtracting the menu's world origin frees the expected numbers from where the menu
        // stands: a label drawn at (310, 400) in a menu at (400, 300) gives (-90, 100).
        const engine::Vec2 origin = menu->convertToWorldSpace(engine::Vec2());
        return engine::Vec2(call->info.position.x - origin.x, call->info.position.y - origin.y);
    }

    // Draws the running scene through SDL, compares it with the committed picture, and checks that each
    // panel's centre shows the parchment.
    void expectLooksLikeRecord(const std::string& name, const std::vector<HudElementBg*>& panels) {
        const std::string fresh = scratchFolder("menu-look") + "/" + name;
        // The picture is saved before endFrame so that it holds the frame just visited. The
        // identity transform draws the scene unscaled and unmoved.
        sdl_->beginFrame();
        scene()->visit(*sdl_, engine::AffineTransform{1, 0, 0, 1, 0, 0});
        ASSERT_TRUE(sdl_->saveScreenshot(fresh));
        sdl_->endFrame();
        const char* update = std::getenv("VTL_UPDATE_LOOK");
        // Only the exact value "1" replaces the stored picture. The comparison below still runs,
        // then against the copy just made.
        if (update != nullptr && std::string(update) == "1") {
            std::filesystem::create_directories(kScreens);
            std::filesystem::copy_file(fresh, kScreens + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const Picture actual(fresh);
        const Picture record(kScreens + name);
        ASSERT_NE(actual.surface, nullptr);
        ASSERT_NE(record.surface, nullptr) << "no committed picture " << kScreens + name;
        ASSERT_EQ(actual.surface->w, record.surface->w);
        ASSERT_EQ(actual.surface->h, record.surface->h);
        long differing = 0;
        for (int y = 0; y < actual.surface->h; ++y) {
            // Rows are located with each surface's own pitch, since the two may be padded
            // differently.
            const auto* a = static_cast<const Uint8*>(actual.surface->pixels) + y * actual.surface->pitch;
            const auto* r = static_cast<const Uint8*>(record.surface->pixels) + y * record.surface->pitch;
            for (int x = 0; x < actual.surface->w * 4; x += 4) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) {
                    // A pixel is judged by its worst channel: differences of 3, 0, 26 and 0 give
                    // 26 and count, while 24 is still accepted. The bytes are promoted to int, so
                    // the subtraction can go below zero.
                    worst = std::max(worst, std::abs(a[x + c] - r[x + c]));
                }
                differing += worst > 24 ? 1 : 0;
            }
        }
        // One percent of the pixels may differ, which is 1280 * 720 / 100 = 9216.
        EXPECT_LE(differing, static_cast<long>(kWidth) * kHeight / 100) << fresh << " differs from " << name;
        // The one percent allowance could hide a missing panel of, say, 80 by 100 pixels (8000),
        // so panel centres are checked for the exact colour as well. A panel's origin is taken as
        // its centre.
        for (HudElementBg* panel : panels) {
            ASSERT_NE(panel, nullptr);
            const engine::Vec2 centre = panel->convertToWorldSpace(engine::Vec2());
            const SDL_Color pixel = actual.at(centre.x, centre.y);
            EXPECT_EQ(pixel.r, kParchment.r) << name << " at " << centre.x << ", " << centre.y;
            EXPECT_EQ(pixel.g, kParchment.g) << name;
            EXPECT_EQ(pixel.b, kParchment.b) << name;
        }
    }

    // The menu's own background panel.
    static HudElementBg* panelOf(engine::Node* menu) {
        // Takes the first HudElementBg that lies behind the menu, which is told by a negative z
        // order. Other panels at 0 or above are passed over, and null comes back if none fits.
        for (const engine::RefPtr<engine::Node>& child : menu->getChildren()) {
            if (auto* panel = dynamic_cast<HudElementBg*>(child.get());
                panel != nullptr && child->getZOrder() < 0) {
                return panel;
            }
        }
        return nullptr;
    }

    static void expectNear(const engine::Vec2& actual, float x, float y) {
        EXPECT_NEAR(actual.x, x, 0.01f);
        EXPECT_NEAR(actual.y, y, 0.01f);
    }

    Player* wizard = nullptr;
    engine::Vec2 place;

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> sdl_;
};

TEST_F(MenuLookTest, Inventory) {
    openMenu(MessageTypeInventoryRequested);
    InventoryMenu* menu = hud_->getInventoryMenu(1);
    expectNear(menu->getPosition(), place.x, place.y);
    expectNear(drawnAt("Label", "Equipment", menu), -90, 100);
    expectNear(drawnAt("Label", "Inventory", menu), 75, 100);
    expectNear(drawnAt("Sprite", "controller-face-right.png", menu), 150, 110);
    expectNear(drawnAt("Sprite", "equip-slot-body.png", menu), -90, 60);
    expectLooksLikeRecord("inventory.png", {panelOf(menu)});
}

// Confuse is at level 0, so its icon must not be drawn at all. The wheel is judged by the picture
// alone, hence the empty panel list.
TEST_F(MenuLookTest, SkillWheel) {
    openMenu(MessageTypeRadialRequested);
    Radial* menu = hud_->getRadial(1);
    expectNear(drawnAt("Sprite", "radial_wizard_icons_02.png", menu), -90, -13);
    EXPECT_EQ(renderer.find("Sprite", "radial_wizard_icons_01.png"), nullptr);
    expectLooksLikeRecord("skill-wheel.png", {});
}

TEST_F(MenuLookTest, SkillTree) {
    openMenu(MessageTypeSkillsMenuRequested);
    SkillsMenu* menu = hud_->getSkillsMenu(1);
    // Unlike the inventory, this menu opens 48 units below the wizard's place.
    expectNear(menu->getPosition(), place.x, place.y - 48.0f);
    expectNear(drawnAt("Label", "Credits:\n1", menu), 48, -84);
    expectNear(drawnAt("Sprite", "challenge-skill-dictionary-wizard_01.png", menu), -56, 111);
    expectNear(drawnAt("Sprite", "challenge-skill-dictionary-wizard_02.png", menu), -56, 37);
    EXPECT_NE(renderer.find("Sprite", "menu-button-learn.png"), nullptr);
    expectLooksLikeRecord("skill-tree.png", {panelOf(menu)});
}

TEST_F(MenuLookTest, Stats) {
    openMenu(MessageTypeStatsMenuRequested);
    StatsMenu* menu = hud_->getStatsMenu(1);
    EXPECT_NE(renderer.find("Label", "Lvl. 2 Wizard"), nullptr);
    EXPECT_NE(renderer.find("Label", "Experience: 20"), nullptr);
    EXPECT_NE(renderer.find("Label", "Next Level: 30"), nullptr);
    EXPECT_NE(renderer.find("Label", "Bandit Hole 1"), nullptr);
    // The background belongs to the menu's tooltip here, so panelOf is not used.
    expectLooksLikeRecord("stats.png", {menu->getToolTip()->getBackground()});
}

TEST_F(MenuLookTest, Settings) {
    openMenu(MessageTypeSettingsMenuRequested);
    SettingsMenu* menu = hud_->getSettingsMenu(1);
    expectNear(drawnAt("Label", "Settings", menu), 0, 104);
    expectNear(drawnAt("Label", "Main Menu", menu), 0, -70);
    expectNear(drawnAt("Label", "Off", menu), 52, 52);
    expectNear(drawnAt("Sprite", "controller-face-right.png", menu), 120, 120);
    expectLooksLikeRecord("settings.png", {panelOf(menu)});
}

TEST_F(MenuLookTest, Shop) {
    openMenu(MessageTypeShopRequested);
    Shop* shop = hud_->getShop();
    expectNear(drawnAt("Label", "Total Gold: 80", shop), 378, 510);
    expectNear(drawnAt("Label", "Quabbus' House of Knock-offs", shop), 480, 630);
    EXPECT_NE(renderer.find("Label", "Cost: 3"), nullptr);
    expectNear(drawnAt("Sprite", "items_01.png", shop), 270, 420);
    // Which of the three sounds plays depends on a random draw, so the sum is checked: exactly one
    // must have played.
    EXPECT_EQ(timesPlayed("quabbus-out-1.wav") + timesPlayed("quabbus-out-2.wav") +
                  timesPlayed("quabbus-out-3.wav"),
              1);
    // An empty cell shows bare parchment at its centre, where a stocked one would show its item. A
    // failed cast gives null, which expectLooksLikeRecord reports.
    auto* emptyCell = dynamic_cast<HudElementBg*>(shop->getCells()[5].get());
    expectLooksLikeRecord("shop.png", {emptyCell, shop->getToolTip()->getBackground()});
}

}  // namespace

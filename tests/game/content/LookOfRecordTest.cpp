/*
 * Draws node trees with a software SDL renderer into a 640 x 360 surface, saves the picture as a
 * PNG and counts the pixels that differ from a committed one. The fixtures stack: the lowest
 * brings up SDL, the renderer and the sprite sheets, the next adds a window, fresh settings and a
 * running director, and the last prepares what a level needs. Each set-up calls its base first,
 * and tear-down goes the other way, because the upper layers use what the lower ones hold. Caches,
 * director, settings and shared map are process-wide, so tear-down must put them back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/time/Director.h"
#include "support/ScratchFolder.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/GameArtPool.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/PassiveSkillEffects.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

// Ends with a slash, because record names are appended to it directly.
const std::string kRecords = std::string(VTL_FIXTURES_DIR) + "/look/";
// Half of the 1280 x 720 window in each direction, so a screen drawn at scale 0.5 fills the
// picture exactly.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Loaded before every test of this file. A frame used by a contact-sheet row must come from one of
// these sheets, or its sprite cannot be made.
constexpr const char* kSheets[] = {"Bruiser-Robes.plist",
                                   "Crusader-Robes-Plate.plist",
                                   "Crusader-Leather-Chain.plist",
                                   "Scoundrel-Leather.plist",
                                   "Scoundrel-Chain.plist",
                                   "Wizard-Robes.plist",
                                   "Wizard-Chain.plist",
                                   "Dino.plist",
                                   "Bandit Hole 1.plist",
                                   "Bandit Hole 2.plist",
                                   "Bandit Hole 3.plist",
                                   "Genie.plist",
                                   "Dungeon.plist",
                                   "Dungeon2.plist",
                                   "Dark Pope.plist",
                                   "Hell.plist",
                                   "Satan's Bodyguard.plist",
                                   "Satan Vampire Bat.plist",
                                   "Satan.plist",
                                   "items.plist",
                                   "door-treasure.plist",
                                   "map-overhangs.plist",
                                   "hellLava.plist",
                                   "explosions.plist",
                                   "projectiles.plist"};

// Returns a surface the caller must free, or null when the file cannot be read or converted. Both
// pictures of a comparison pass through here, so they share one pixel layout whatever format their
// PNG was stored in.
SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which lets the comparison
    // walk single bytes, four to a pixel.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// Draws a node tree through the SDL renderer into an off-screen picture and compares it with the
// committed look of record. VTL_UPDATE_LOOK=1 writes the fresh picture over the record instead.
class LookOfRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        // Kept so that TearDown can give the root back to whatever runs next in this process.
        oldRoot_ = engine::FileUtils::getInstance().getResourceRoot();
        engine::FileUtils::getInstance().setResourceRoot(VTL_BUILD_RESOURCES_DIR);
        // Pictures read earlier in this process may lack their pixels: start the caches afresh.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        // Must be on before the first sheet is loaded below: a texture read without its pixels
        // would have nothing to draw.
        engine::TextureCache::getInstance().setDecodePixels(true);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target_, nullptr);
        // The software renderer draws straight into target_, so the surface has to outlive it. No
        // window is opened.
        sdlRenderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(sdlRenderer_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<engine::SdlRenderer>(sdlRenderer_);
        renderer_->setClearColor(engine::Color4B{24, 22, 30, 255});
        // The sheets come last, once the resource root and pixel decoding are set. A sheet that
        // fails to load ends this set-up with its name in the message.
        for (const char* sheet : kSheets) {
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
    void TearDown() override {
        // The wrapper was built on sdlRenderer_, so it goes before the renderer it draws with is
        // destroyed.
        renderer_.reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setDecodePixels(false);
        // Lets go of autoreleased nodes and textures while SDL is still running; after SDL_Quit it
        // would be too late to free what they hold.
        engine::AutoreleasePool::getInstance().drain();
        // Renderer first, then the surface it draws into.
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_FreeSurface(target_);
        engine::FileUtils::getInstance().setResourceRoot(oldRoot_);
        IMG_Quit();
        SDL_Quit();
    }

    // A row of frames at twice their size, left to right from (x, y) in window points (y up).
    static void addRow(engine::Node* root, const std::vector<std::string>& frames, float y,
                       float step = 52.0f) {
        // The first sprite is centred at x = 36. With the default step of 52, the twelfth and last
        // of a full row stands at 36 + 11 × 52 = 608, still inside the 640 points of width.
        float x = 36.0f;
        for (const std::string& name : frames) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            // A missing frame ends this row, not the test: the assertion returns from addRow
            // alone, and the caller goes on with the next row.
            ASSERT_NE(sprite, nullptr) << name;
            sprite->setPosition(engine::Vec2(x, y));
            sprite->setScale(1.25f);
            root->addChild(sprite);
            x += step;
        }
    }

    void expectLooksLikeRecord(engine::Node* root, const std::string& recordName,
                               const engine::AffineTransform& toWindow = engine::AffineTransform{1, 0, 0, 1,
                                                                                                 0, 0}) {
        // Written to the build folder and left there, so that a failing picture can be looked at
        // beside its record.
        const std::string fresh = std::string(VTL_BINARY_DIR) + "/look-" + recordName;
        renderer_->beginFrame();
        root->visit(*renderer_, toWindow);
        ASSERT_TRUE(renderer_->saveScreenshot(fresh));
        renderer_->endFrame();
        const char* update = std::getenv("VTL_UPDATE_LOOK");
        // Only the exact text "1" updates; "0" or "true" leave the record alone. The comparison
        // below still runs after an update, then against a copy of the same picture.
        if (update != nullptr && std::string(update) == "1") {
            std::filesystem::create_directories(kRecords);
            // Without overwrite_existing, copy_file reports an error as soon as a record of that
            // name exists.
            std::filesystem::copy_file(fresh, kRecords + recordName,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The fresh picture is read back from its file instead of from target_, so both sides have
        // been through PNG and the same conversion.
        SDL_Surface* actual = loadRgba(fresh);
        SDL_Surface* record = loadRgba(kRecords + recordName);
        ASSERT_NE(actual, nullptr);
        ASSERT_NE(record, nullptr) << "no look of record " << kRecords + recordName;
        // The loops below use the size of the fresh picture for both, so a record of another size
        // must stop here before it is read past its end.
        ASSERT_EQ(actual->w, record->w);
        ASSERT_EQ(actual->h, record->h);
        // Within a small tolerance: at most 1 % of the pixels may differ by more than 24 in a channel.
        long differing = 0;
        for (int y = 0; y < actual->h; ++y) {
            // Each surface steps by its own pitch, the length of a row in bytes, which may include
            // padding beyond width × 4.
            const auto* a = static_cast<const Uint8*>(actual->pixels) + y * actual->pitch;
            const auto* r = static_cast<const Uint8*>(record->pixels) + y * record->pitch;
            // x counts bytes, not pixels: a row of 640 pixels runs to 2560 in steps of four.
            for (int x = 0; x < actual->w * 4; x += 4) {
                // The largest difference among the four channels decides, so a pixel counts once
                // however many of its channels are off. A difference of 24 passes, 25 counts.
                int worst = 0;
                for (int c = 0; c < 4; ++c) {
                    worst = std::max(worst, std::abs(a[x + c] - r[x + c]));
                }
                differing += worst > 24 ? 1 : 0;
            }
        }
        SDL_FreeSurface(actual);
        SDL_FreeSurface(record);
        // 640 × 360 / 100 = 2304 pixels may differ; the 2305th fails the test.
        EXPECT_LE(differing, static_cast<long>(kWidth) * kHeight / 100)
            << fresh << " differs from the look of record " << recordName;
    }

    // Raw SDL handles owned by the fixture and freed in TearDown. They start as null because
    // TearDown also runs when SetUp stopped before making them.
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::string oldRoot_;
};

// The first frame of an actor set's "idle-down" (index 2 × 2 = frame 5).
std::string idleDown(const std::string& prefix) {
    // Frame numbers start at 01, so index 4 carries the number 05.
    return prefix + "_05.png";
}

// Six rows, 52 points apart from y = 330 down to y = 70. With y pointing up, the first row is the
// top one. Changing the order of names or rows changes the picture and so needs a new record.
TEST_F(LookOfRecord, ClassesMonstersItemsAndTerrainAreTellApart) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    addRow(root.get(),
           {idleDown("Bruiser-Robes"), idleDown("Crusader-Plate"), idleDown("Scoundrel-Leather"),
            idleDown("Wizard-Robes"), idleDown("Crusader-Leather"), idleDown("Scoundrel-Chain"),
            idleDown("Wizard-Chain"), idleDown("Dino")},
           330.0f);
    addRow(root.get(),
           {idleDown("Rat"), idleDown("Bully"), idleDown("Black Bandit"), idleDown("Metal Bandit"),
            idleDown("Flour"), idleDown("Sniper"), idleDown("Assassin"), idleDown("Fortuneteller"),
            idleDown("Love Beetle"), idleDown("Peace Beetle"), idleDown("Candy Clown"), idleDown("Genie")},
           278.0f);
    addRow(root.get(),
           {idleDown("Skeleton"), idleDown("Skeleton Archer"), idleDown("Zombie"), idleDown("Ghost"),
            idleDown("Necromancer"), idleDown("Acolyte"), idleDown("Knight"), idleDown("Black Knight"),
            idleDown("Sky Baby"), idleDown("Dark Pope")},
           226.0f);
    addRow(root.get(),
           {idleDown("Succubus"), idleDown("Vandella"), idleDown("Quabbus"), idleDown("Bone Demon"),
            idleDown("Mini Satan"), idleDown("Gingerbread Head"), idleDown("Imp"),
            idleDown("Satan's Bodyguard"), idleDown("Satan Vampire Bat"), idleDown("Satan")},
           174.0f);
    addRow(root.get(),
           {"items_01.png", "items_02.png", "items_03.png", "items_04.png", "items_05.png", "items_06.png",
            "items_10.png", "items_13.png", "items_14.png", "items_15.png", "items_17.png", "items_18.png"},
           122.0f);
    addRow(root.get(),
           {"door_01.png", "door_02.png", "treasure-chest_01.png", "treasure-chest_02.png",
            "map-overhangs_01.png", "map-overhangs_02.png", "map-overhangs_09.png", "map-overhangs_10.png",
            "hellLava_01.png", "explosion_04.png", "projectile_01.png", "projectile_75.png"},
           70.0f);
    expectLooksLikeRecord(root.get(), "contact-sheet.png");
}

// A screen of the game laid out for a 1280 x 720 window, as the director runs it, with the settings of a
// first start in a folder of the test's own; drawn at half size.
class ScreenLookOfRecord : public LookOfRecord {
protected:
    // A fixed time step instead of the clock, so the machine's speed does not change how far an
    // animation has got when the picture is taken.
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        LookOfRecord::SetUp();
        ArchiveWriter::setEchoToStandardOutput(false);
        registerMetaSerializeableTypes();
        folder_ = scratchFolder("look-screens");
        // Clears what an earlier run may have left if it ended before its TearDown. A leftover
        // settings file would make this something other than a first start.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Set before the settings are reset, so that settings read or written from here on belong
        // to the empty folder.
        engine::FileUtils::getInstance().setWritablePath(folder_);
        resetGameSettings();
        engine::View& view = engine::View::getInstance();
        // Frame size and design size are equal, so one design point is one window point and the
        // only scaling in the picture is the 0.5 applied when it is drawn.
        view.setFrameSize(engine::View::kDefaultDesignSize);
        view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
        view.applyTo(engine::Director::getInstance());
        // The engine is handed a pointer to a member of this fixture, so TearDown has to take it
        // away again before the fixture dies.
        engine::AudioEngine::getInstance().setDevice(&audio_);
        // Fixes the sequence of the drand48 family, so that anything drawn from it comes out the
        // same in each run.
        srand48(3);
    }
    void TearDown() override {
        // The director ends first, so that the running scene is let go while audio, router and map
        // are still there for it to use.
        engine::Director::getInstance().end();
        engine::AudioEngine::getInstance().setDevice(nullptr);
        VTLMessageRouter::sharedMessageController()->clear();
        VTLMap::destroySharedMap();
        resetGameSettings();
        // Objects still waiting in the pool are released before the folder is removed and the base
        // shuts SDL down.
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setWritablePath("");
        std::filesystem::remove_all(folder_);
        // Last, since it destroys the renderer and quits SDL.
        LookOfRecord::TearDown();
    }

    // Runs the scene for the given time, then compares it with the record.
    void expectScreenLooksLikeRecord(engine::Scene* scene, float seconds, const std::string& recordName) {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(scene);
        // One second makes about 30 frames and 1.5 seconds about 45. At zero seconds no frame
        // runs, and the scene is drawn as runWithScene left it.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            director.mainLoop(kFrame);
        }
        // Asks the director for the scene instead of using the argument: if the scene was replaced
        // while it ran, the replacement is what gets drawn. The transform halves both axes, so the
        // window corner (1280, 720) lands on (640, 360).
        expectLooksLikeRecord(director.getRunningScene(), recordName,
                              engine::AffineTransform{0.5f, 0, 0, 0.5f, 0, 0});
    }

private:
    // Takes the place of a real audio device while the scene runs, so the test needs no sound
    // hardware.
    engine::RecordingAudioDevice audio_;
    std::string folder_;
};

TEST_F(ScreenLookOfRecord, TheTitleWithItsMainMenu) {
    auto* title = new TitleScene();
    // Hands the reference that new gave to the autorelease pool, so nothing here has to release
    // the scene.
    title->autorelease();
    expectScreenLooksLikeRecord(title, 1.0f, "title.png");
}

TEST_F(ScreenLookOfRecord, TheScoreScreenWithItsTallyAndBanner) {
    // The sheets a run has loaded by the time it ends.
    for (const char* sheet : {"hud-border.plist", "monster-idles.plist"}) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
    }
    // The kills and the run are filled in before ScoreScene::create, so the scene finds them even
    // if it reads them while it is being built.
    GameSettings* settings = getGameSettings();
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Rat", 7, 5), "Rat");
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Skeleton", 3, 20), "Skeleton");
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Imp", 2, 40), "Imp");
    settings->currentRun.killer = "Imp";
    settings->currentRun.turnCount = 640;
    expectScreenLooksLikeRecord(ScoreScene::create(), 1.0f, "score.png");
}

// A level of a new game as its first frames show it: the one after a level left behind at the given
// world and level, or the first level of the game when none is left.
class LevelLookOfRecord : public ScreenLookOfRecord {
protected:
    void SetUp() override {
        ScreenLookOfRecord::SetUp();
        registerLoopSerializeableTypes();
        registerWorldSerializeableTypes();
        registerPassiveStatSkills();
        registerPassiveSkillEffects();
        // The frame cache was emptied for this test: the level loads its sheets again.
        forgetGameArtPool();
        // After the base set-up, because that resets the settings and would wipe the party chosen
        // here.
        GameSettings* settings = getGameSettings();
        // A party of two, with the other two slots marked empty.
        settings->pcMap = {PlayerClassCrusader, PlayerClassWizard, NoPlayerClass, NoPlayerClass};
        // A blank entry, so no figures of an earlier run reach the level.
        settings->currentRun = HighScoreEntry();
    }

    static engine::Scene* gameAfter(int world, int level) {
        // Level 0 means nothing was left behind: no map is made, and GameScene starts the game
        // from its beginning. Otherwise the old level is built first, for the scene to move on
        // from.
        if (level > 0) {
            VTLMap::generateRandomMap(GameScene::layoutFor(world, level));
            // Takes the level first and the world second, the reverse of layoutFor above. Both are
            // plain ints, so a swap would compile without a word.
            VTLMap::create(level, world);
        }
        auto* scene = new GameScene(nullptr);
        scene->autorelease();
        return scene;
    }
};

// One test for all six, since the animation sets a level caches hold the frames of the sheets loaded
// by this test's own frame cache. It runs in a process of its own, as ctest runs every test: the sets
// cached by the other content tests hold pictures read without their pixels.
TEST_F(LevelLookOfRecord, TheFirstLevelAndTheBossArenaOfEachWorld) {
    // The world and level left behind, not the ones shown: leaving level 3 of world 1 leads to the
    // genie's arena, leaving its level 4 leads to the dungeon. The entry with level 0 stands first
    // because it makes no map, and the shared map is destroyed only in TearDown; later in the list
    // it could meet the map of another entry.
    const struct {
        int worldLeft;
        int levelLeft;
        const char* record;
    } kLevels[] = {{1, 0, "bandit-hole.png"}, {1, 4, "dungeon.png"},         {2, 4, "hell.png"},
                   {1, 3, "genie-arena.png"}, {2, 3, "dark-pope-arena.png"}, {3, 3, "satan-arena.png"}};
    for (const auto& level : kLevels) {
        SCOPED_TRACE(level.record);
        // Seeded again for each level, so a picture does not depend on how many random numbers the
        // levels before it used up, and entries can be added without disturbing the others. The
        // map made in gameAfter draws from this seed too.
        srand48(5);
        expectScreenLooksLikeRecord(gameAfter(level.worldLeft, level.levelLeft), 1.5f, level.record);
    }
}

}  // namespace

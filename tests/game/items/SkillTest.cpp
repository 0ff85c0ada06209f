/*
 * Checks how skills gain levels, how they are written to and read from the archive, and how slot
 * words are recognised. A recording buff model notes the level and actor of each setLevel call,
 * which shows what a purchase hands on. The archive tests turn a skill into text, look at the keys
 * of its record or damage them, and restore the text under a policy that expects a skill at the
 * root. The fixture registers the types this needs and keeps a player as owner.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/HealthUpModel.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/Skill.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Player.h"

namespace {

// Records each level it is given, and for whom.
class LevelRecordingModel : public BuffModel {
public:
    static LevelRecordingModel* create() {
        auto* model = new LevelRecordingModel();
        model->initBuffModel("Recording", StackTypeStack, -1, 1, "");
        model->autorelease();
        return model;
    }
    void setLevel(int level, Actor* actor) override {
        // The base class still stores the level; recording is added on top, so the model otherwise
        // behaves as usual.
        BuffModel::setLevel(level, actor);
        calls.emplace_back(level, actor);
    }
    int getSerializeableType() const override { return 53; }

    std::vector<std::pair<int, Actor*>> calls;
};

class SkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        owner = Player::create();
    }
    void TearDown() override {
        // The player is let go before the drain, so no reference of the fixture outlives the
        // pool's.
        owner = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }

    static std::string archiveOf(Skill* skill) {
        ArchiveWriter writer;
        return writer.buildArchiveText(skill);
    }
    static Skill* restore(const std::string& text) {
        // The root must be type 50 and may bring along the three listed types. The cast yields
        // null when what comes back is not a Skill.
        return dynamic_cast<Skill*>(restoreObjectFromArchiveText(text, ArchivePolicy(50, {22, 53, 58})));
    }
    // The keys of the skill's own record, the last of the file, in order.
    static std::vector<std::string> rootKeys(const std::string& text) {
        // Searching from the end finds the skill's own record, since the objects it refers to are
        // written before it.
        const std::string root = text.substr(text.rfind(":50{"));
        std::vector<std::string> keys;
        // A key follows a newline and #, and ends with : before a plain value or > before a
        // reference. "#level:2" gives level, "#buffModel>3" gives buffModel.
        const std::regex key("\n#([A-Za-z]+)[:>]");
        for (auto it = std::sregex_iterator(root.begin(), root.end(), key); it != std::sregex_iterator();
             ++it) {
            keys.push_back((*it)[1]);
        }
        return keys;
    }

    engine::RefPtr<Player> owner;
};

TEST_F(SkillTest, BuyingKeepsToTheLimitAndHandsTheStoredLevelOn) {
    // A maxLevel of 0 or -1 sets no limit, so 5 with limit 0 goes to 6. At level -1 the level
    // stays put, yet the buff is told -1 for each of the two purchases while the turn action model
    // remains at 0. The row at its limit also shows that creating a skill at level 3 does not call
    // the buff.
    const struct {
        const char* what;
        int level;
        int maxLevel;
        int purchases;
        int levelAfter;
        std::vector<int> buffLevels;
        int modelLevel;
    } cases[] = {
        {"bought within the limit", 0, 3, 2, 2, {1, 2}, 2},
        {"at the limit nothing happens", 3, 3, 1, 3, {}, 0},
        {"no limit for 0", 5, 0, 1, 6, {6}, 6},
        {"unlimited stays -1 and tells the model each time", -1, -1, 2, -1, {-1, -1}, 0},
    };
    for (const auto& c : cases) {
        LevelRecordingModel* buff = LevelRecordingModel::create();
        TurnActionModel* model = makePassTurnActionModel();
        Skill* skill = Skill::createSkill(owner.get(), "Skill", c.level, c.maxLevel, buff, model, "",
                                          SkillSlotStat1, false);
        for (int purchase = 0; purchase < c.purchases; ++purchase) {
            skill->gainLevel();
        }
        EXPECT_EQ(skill->getLevel(), c.levelAfter) << c.what;
        std::vector<int> levels;
        for (const auto& [level, actor] : buff->calls) {
            levels.push_back(level);
            // The buff must be given the skill's owner along with the level.
            EXPECT_EQ(actor, owner.get()) << c.what;
        }
        EXPECT_EQ(levels, c.buffLevels) << c.what;
        EXPECT_EQ(model->level, c.modelLevel) << c.what;
    }
    // Above the limit, a direct level is refused too.
    Skill* skill =
        Skill::createSkill(owner.get(), "Skill", 1, 3, nullptr, nullptr, "", SkillSlotStat1, false);
    // 4 is over the limit of 3. The call changes nothing: the level stays at 1 and is not cut down
    // to 3.
    skill->setLevel(4);
    EXPECT_EQ(skill->getLevel(), 1);
}

TEST_F(SkillTest, AnUnboughtActiveSkillSavesOnlyWhatItHas) {
    Skill* skill = Skill::createSkill(owner.get(), "Teleport", 0, 3, nullptr,
                                      TurnActionModel::buildPlayerSkillTaM("Teleport"), "Blink away",
                                      SkillSlotTopRightRoot, false);
    // Level 0, the null buff and the two false flags leave no key behind.
    EXPECT_EQ(rootKeys(archiveOf(skill)),
              (std::vector<std::string>{"name", "maxLevel", "turnActionModel", "description", "skillSlot"}));
    Skill* unlimited =
        Skill::createSkill(owner.get(), "Holy", 0, 0, nullptr, nullptr, "", SkillSlotStat1, false);
    // A limit of 0 is left out as well, whereas an empty description is still written.
    EXPECT_EQ(rootKeys(archiveOf(unlimited)), (std::vector<std::string>{"name", "description", "skillSlot"}));
}

TEST_F(SkillTest, ABoughtPassiveSkillRestoresWithoutBuyingAgain) {
    HealthUpModel* buff = HealthUpModel::createHealthUpModel();
    Skill* skill = Skill::createSkill(owner.get(), "Health Up", 0, 3, buff, nullptr, "More health",
                                      SkillSlotTopLeft2, true);
    skill->gainLevel();
    skill->gainLevel();
    // The flag is set by hand; it is a separate value in the record, next to the level.
    skill->setPurchasedAtLeastOnce(true);
    const std::string text = archiveOf(skill);
    EXPECT_EQ(rootKeys(text),
              (std::vector<std::string>{"name", "level", "maxLevel", "buffModel", "description", "skillSlot",
                                        "tinyIcon", "purchasedAtLeastOnce"}));
    // Read after both purchases, so a restore that applied the buff to this player again would
    // change it.
    const float maxHealth = owner->getMaxHealth();
    engine::RefPtr<Skill> restored = restore(text);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->getName(), "Health Up");
    EXPECT_EQ(restored->getLevel(), 2);
    EXPECT_EQ(restored->getMaxLevel(), 3);
    EXPECT_EQ(restored->getDescription(), "More health");
    EXPECT_EQ(restored->getSkillSlot(), SkillSlotTopLeft2);
    EXPECT_TRUE(restored->getHasTinyIcon());
    EXPECT_TRUE(restored->getPurchasedAtLeastOnce());
    // The owner is not part of the record, so a restored skill has none until one is set.
    EXPECT_EQ(restored->getOwner(), nullptr);
    ASSERT_NE(dynamic_cast<HealthUpModel*>(restored->getBuff()), nullptr);
    // The buff brings its own level from its record; the skill does not have to buy it again.
    EXPECT_EQ(restored->getBuff()->getLevel(), 2);
    EXPECT_EQ(restored->getTurnActionModel(), nullptr);
    EXPECT_EQ(owner->getMaxHealth(), maxHealth);
}

TEST_F(SkillTest, ADamagedRecordReadsNoneForWhatDoesNotFit) {
    Skill* skill = Skill::createSkill(owner.get(), "Healing", 0, 3, HealthUpModel::createHealthUpModel(),
                                      makePassTurnActionModel(), "", SkillSlotTopLeft1, false);
    const std::string text = archiveOf(skill);
    // The matches point into text, so text must stay unchanged while they are used. The edits go
    // to a separate string.
    std::smatch model;
    std::smatch buff;
    ASSERT_TRUE(std::regex_search(text, model, std::regex("#turnActionModel>(\\d+)")));
    ASSERT_TRUE(std::regex_search(text, buff, std::regex("#buffModel>(\\d+)")));
    std::string damaged = std::regex_replace(text, std::regex("#skillSlot:1\n"), "#skillSlot:42\n");
    // Points the turn action reference at the buff's record. The number is valid but the object
    // has the wrong type, which differs from a reference that leads nowhere.
    damaged = std::regex_replace(damaged, std::regex(model.str()), "#turnActionModel>" + buff[1].str());
    engine::LogCapture log;
    engine::RefPtr<Skill> restored = restore(damaged);
    ASSERT_TRUE(restored);
    // 42 is no slot, so the field reads as none and the value is logged, while the rest of the
    // skill is still restored.
    EXPECT_EQ(restored->getSkillSlot(), SkillSlotNone);
    EXPECT_TRUE(log.contains("skillSlot 42"));
    EXPECT_EQ(restored->getTurnActionModel(), nullptr);
    EXPECT_TRUE(log.contains("turnActionModel"));
    // The same record is still accepted where a buff is expected, so one bad field does not spoil
    // its neighbour.
    EXPECT_NE(restored->getBuff(), nullptr);
}

TEST_F(SkillTest, TreeWordsMatchWholeAndCaseSensitively) {
    // The last four rows are near misses and empty input: a different case, a trailing space, an
    // empty word and null. Each must give SkillSlotNone.
    const struct {
        const char* word;
        _skillSlot slot;
    } cases[] = {
        {"TopLeft1", SkillSlotTopLeft1},
        {"TopLeft2", SkillSlotTopLeft2},
        {"TopLeft3", SkillSlotTopLeft3},
        {"TopRightRoot", SkillSlotTopRightRoot},
        {"TopRightLeafLeft", SkillSlotTopRightLeafLeft},
        {"TopRightLeafRight", SkillSlotTopRightLeafRight},
        {"BottomRight1", SkillSlotBottomRight1},
        {"BottomRight2", SkillSlotBottomRight2},
        {"Stat1", SkillSlotStat1},
        {"topleft1", SkillSlotNone},
        {"TopLeft1 ", SkillSlotNone},
        {"", SkillSlotNone},
        {nullptr, SkillSlotNone},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is undefined, so the message replaces it with a readable
        // word.
        EXPECT_EQ(Skill::skillSlotForString(c.word), c.slot) << (c.word != nullptr ? c.word : "(null)");
    }
}

}  // namespace

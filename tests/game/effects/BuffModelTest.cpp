/*
 * These tests drive buff models by hand, without a controller: a model is applied to the fixture's
 * actor and actorFinishedTurn is called once for each action that should count as ended.
 * CountingModel keeps a list of its ticks and a count of its removals, so the countdown tests can
 * check order as well as totals. StatBuffModel serves for the defaults and the archive, where a
 * model is written to text, read back and run beside the original.
 */
#include "EffectsTestSupport.h"
#include "svn/effects/StatBuffModel.h"

namespace {

class BuffModelTest : public EffectsTest {};

struct CountdownCase {
    int dur;
    int period;
    int turns;
    std::vector<int> ticks;
    // The action end at which the model goes out of effect; 0 for never.
    int offAt;
};

TEST_F(BuffModelTest, CountsDownTicksAndEndsInOrder) {
    // With duration 3 and period 1 the model ticks at 1, 2 and 3 and leaves at 3. With duration 1
    // and period 2 it leaves before its first period is full, so it never ticks. Duration -1 has
    // no end, and period 0 gives no ticks however long the model runs.
    const CountdownCase cases[] = {
        {3, 1, 5, {1, 2, 3}, 3},
        {1, 2, 4, {}, 1},
        {-1, 4, 12, {4, 8, 12}, 0},
        {-1, 0, 10, {}, 0},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dur " << c.dur << " period " << c.period);
        CountingModel* model = CountingModel::create("count", StackTypeStack, c.dur, c.period);
        model->applyToActor(actor.get());
        int offAt = 0;
        // The loop stops as soon as the model has left, so turns is an upper limit: the first case
        // allows 5 but ends at 3.
        for (int turn = 1; turn <= c.turns && offAt == 0; ++turn) {
            // The model is given the number of turns already finished, 0 before the first, while a
            // tick in that first turn is expected in the list as 1.
            model->turn = turn - 1;
            model->actorFinishedTurn(actor.get());
            if (offAt == 0 && model->unapplied > 0) {
                offAt = turn;
                // The last tick comes before the model leaves the actor.
                EXPECT_EQ(c.ticks.empty() ? 0 : c.ticks.back(),
                          model->ticks.empty() ? 0 : model->ticks.back());
            }
        }
        EXPECT_EQ(c.ticks, model->ticks);
        EXPECT_EQ(c.offAt, offAt);
        EXPECT_EQ(c.offAt == 0, actor->getBuffModels()->containsObject(model));
        // Permanent models are still on the actor here and would carry over into the next case.
        actor->getBuffModels()->removeAllObjects();
    }
}

TEST_F(BuffModelTest, RecordsOnTheActorOnceAndNeverWhenInstant) {
    CountingModel* instant = CountingModel::create("instant", StackTypeStack, 0);
    instant->applyToActor(actor.get());
    EXPECT_EQ(0u, actor->getBuffModels()->count());

    // Applying the same model twice must leave one entry, so that a single unapply empties the
    // list.
    CountingModel* timed = CountingModel::create("timed", StackTypeStack, 2);
    timed->applyToActor(actor.get());
    timed->applyToActor(actor.get());
    EXPECT_EQ(1u, actor->getBuffModels()->count());
    timed->unapplyToActor(actor.get());
    EXPECT_EQ(0u, actor->getBuffModels()->count());
}

// Permanent is stored as -1. Compared as unsigned it would be the largest value, and 5 would
// wrongly count as the shorter duration. Equal durations are neither greater nor less.
TEST_F(BuffModelTest, ComparesDurationsSigned) {
    CountingModel* five = CountingModel::create("a", StackTypeReplace, 5);
    CountingModel* permanent = CountingModel::create("a", StackTypeReplace, -1);
    CountingModel* otherFive = CountingModel::create("a", StackTypeReplace, 5);
    EXPECT_TRUE(*five > *permanent);
    EXPECT_TRUE(*permanent < *five);
    EXPECT_FALSE(*five > *otherFive);
    EXPECT_FALSE(*five < *otherFive);
}

TEST_F(BuffModelTest, DefaultsAndInitLeaveTheLevel) {
    StatBuffModel model;
    EXPECT_EQ(-1, model.getDuration());
    EXPECT_EQ(1, model.getPeriod());
    EXPECT_EQ(1, model.getCurrentPointInPeriod());
    EXPECT_EQ(StackTypeReplace, model.getStackType());
    // The level is set before the init call to show that init keeps it, while the point in the
    // period moves from 1 to the new period, 7.
    model.setLevel(3, nullptr);
    model.initBuffModel("x", StackTypeStack, 4, 7, "icon");
    EXPECT_EQ(7, model.getCurrentPointInPeriod());
    EXPECT_EQ(3, model.getLevel());
}

TEST_F(BuffModelTest, SavedModelContinuesWhereItStopped) {
    StatBuffModel* model =
        StatBuffModel::createStatBuffModel("armor", 2, 5, StackTypeExtend, 3, "buffs_armor.png");
    model->setLevel(2, nullptr);
    // One action is spent before saving, so that duration and point in period no longer hold their
    // starting values and a restore that reset them would be noticed below.
    model->actorFinishedTurn(actor.get());
    std::string text;
    engine::RefPtr<StatBuffModel> restored = roundTrip<StatBuffModel>(model, &text);
    ASSERT_TRUE(restored);
    // Base keys first, in their order, then the stat buff's own.
    std::vector<std::string> keys = {
        "#name:",  "#dur:",      "#stackType:", "#period:",    "#currentPointInPeriod:",
        "#level:", "#iconName:", "#statName:",  "#statAmount:"};
    std::size_t at = 0;
    for (const std::string& key : keys) {
        // Each search starts where the previous key was found, so a key that is written too early
        // is missed and fails the test.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(std::string::npos, found) << key << " in " << text;
        at = found;
    }
    EXPECT_EQ("stat-armor", restored->getName());
    EXPECT_EQ(StackTypeExtend, restored->getStackType());
    EXPECT_EQ(2, restored->getLevel());
    EXPECT_EQ("buffs_armor.png", restored->getIconName());
    for (BuffModel* m : {static_cast<BuffModel*>(model), static_cast<BuffModel*>(restored.get())}) {
        m->actorFinishedTurn(actor.get());
        m->actorFinishedTurn(actor.get());
    }
    EXPECT_EQ(model->getDuration(), restored->getDuration());
    EXPECT_EQ(model->getCurrentPointInPeriod(), restored->getCurrentPointInPeriod());
    EXPECT_EQ(3, restored->getPeriod());
}

TEST_F(BuffModelTest, StackTypeOutOfRangeReadsAsReplace) {
    StatBuffModel* model = StatBuffModel::createStatBuffModel("armor", 2, 5, StackTypeStack, 1, "");
    ArchiveWriter writer;
    std::string text = writer.buildArchiveText(model);
    const std::size_t at = text.find("#dur:5");
    ASSERT_NE(std::string::npos, at);
    // The model was made with StackTypeStack, so reading back StackTypeReplace shows that the
    // inserted 57 was really read and then turned into the fallback.
    text.insert(at, "#stackType:57\n");
    engine::Ref* restored = restoreObjectFromArchiveText(text, ArchivePolicy(53, {}));
    auto* restoredModel = dynamic_cast<StatBuffModel*>(restored);
    ASSERT_NE(nullptr, restoredModel) << text;
    EXPECT_EQ(StackTypeReplace, restoredModel->getStackType());
}

}  // namespace

// Interface widget costs: the message log taking many lines, one frame of meters and growing panels
// updated and drawn into the recording renderer, and building the tooltip of a compared weapon.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/HudMeter.h"
#include "svn/interface/LogTextBox.h"
#include "svn/interface/VTLItemToolTip.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"
#include "svn/world/Player.h"

namespace {

using engine::RefPtr;

constexpr float kFrame = 1.0f / 30.0f;

// An actor with a value and maximum for meters to watch.
class MeteredActor : public Actor {
public:
    static MeteredActor* create() {
        auto* actor = new MeteredActor();
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 0; }

    // Meters are given the addresses of these two fields, so the actor has to outlive them.
    float value = 40.0f;
    float maximum = 40.0f;
};

void BM_LogTextBoxLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) {
        texts.push_back("The rat bites you for " + std::to_string(i) + " damage");
    }
    for (auto _ : state) {
        RefPtr<LogTextBox> log = LogTextBox::create();
        for (int i = 0; i < lines; ++i) {
            log->addText(texts[static_cast<std::size_t>(i) % texts.size()].c_str());
        }
        benchmark::DoNotOptimize(log->getLines()->getChildrenCount());
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_LogTextBoxLines)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A running scene of meters (with their labels placed) and growing panels, one of each per widget.
class WidgetScene {
public:
    // The border frame enters the cache before the first widget is created, so that it can be
    // found by name from then on. The closing frame of zero length lets the director take up the
    // scene without moving time on, leaving that work out of the measure.
    explicit WidgetScene(int widgets) : widgets_(widgets), actor_(MeteredActor::create()) {
        RefPtr<engine::Texture> sheet =
            engine::Texture::createWithSize("hud-border.png", engine::Size(16, 16));
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::create(sheet.get(), engine::Rect(0, 0, 16, 16)), "hud-border_01.png");
        scene_ = engine::Scene::create();
        for (int i = 0; i < widgets_; ++i) {
            HudMeter* meter = HudMeter::create(&actor_->value, &actor_->maximum, actor_.get());
            meter->setPosition(static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 90.0f);
            scene_->addChild(meter);
            scene_->addChild(meter->getLabel());
        }
        addPanels();
        director().runWithScene(scene_.get());
        director().setRenderer(&recorder_);
        director().mainLoop(0.0f);
    }
    // Ending the director here, in the destructor's body, comes before recorder_ is destroyed, as
    // the director was given its address. The drain then frees what the scene left in the pool.
    ~WidgetScene() {
        director().end();
        engine::AutoreleasePool::getInstance().drain();
    }
    // A copy would have its own recorder_ while the director still points at the first one, and
    // both destructors would end the director.
    WidgetScene(const WidgetScene&) = delete;
    WidgetScene& operator=(const WidgetScene&) = delete;

    // Panels take 12 frames to grow; fresh ones replace them before they are done.
    bool panelsNearlyGrown() const { return framesSincePanels_ >= 10; }
    // The references in panels_ keep each panel alive while it leaves the scene; clearing the
    // vector and draining the pool then let the old ones go. addPanels sets the frame count back
    // to 0.
    void replacePanels() {
        for (const RefPtr<HudElementBg>& panel : panels_) {
            panel->removeFromParentAndCleanup(true);
        }
        panels_.clear();
        addPanels();
        engine::AutoreleasePool::getInstance().drain();
    }

    // Health swings between a quarter and full, so bars fall and ease up in turn.
    void frame() {
        // Even counts give 10, a quarter of 40, and odd ones the full 40. Replacement comes after
        // ten frames, an even number, so the swing goes on unbroken: 40 at count 9, then 10 at
        // count 0.
        actor_->value = (framesSincePanels_ % 2 == 0) ? 10.0f : 40.0f;
        director().mainLoop(kFrame);
        ++framesSincePanels_;
    }
    std::size_t recordedCalls() const { return recorder_.size(); }

private:
    static engine::Director& director() { return engine::Director::getInstance(); }

    void addPanels() {
        for (int i = 0; i < widgets_; ++i) {
            HudElementBg* panel = HudElementBg::create(engine::Size(120, 80), true);
            // Ten panels to a row: panel 25 goes to (640, 72). Rows are 36 apart but panels 80
            // high, so neighbouring rows overlap once grown.
            panel->setPosition(static_cast<float>(i % 10) * 128.0f, static_cast<float>(i / 10) * 36.0f);
            scene_->addChild(panel);
            panels_.emplace_back(panel);
        }
        framesSincePanels_ = 0;
    }

    int widgets_;
    // Declared before scene_ and so destroyed after it, since the meters in the scene point into
    // this actor.
    RefPtr<MeteredActor> actor_;
    RefPtr<engine::Scene> scene_;
    std::vector<RefPtr<HudElementBg>> panels_;
    engine::RecordingRenderer recorder_;
    int framesSincePanels_ = 0;
};

void BM_MetersAndGrowingPanelsFrame(benchmark::State& state) {
    WidgetScene widgets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Tested before the frame, so each timed frame finds its panels still growing.
        if (widgets.panelsNearlyGrown()) {
            state.PauseTiming();
            widgets.replacePanels();
            state.ResumeTiming();
        }
        widgets.frame();
        benchmark::DoNotOptimize(widgets.recordedCalls());
    }
    state.counters["calls"] = static_cast<double>(widgets.recordedCalls());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MetersAndGrowingPanelsFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// Writes one property-list pair, numbers as strings too. The text goes in as it is, so it must not
// hold characters that XML reserves.
std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// A one-handed weapon whose hit sack draws all of its ten effects, each giving an effect line.
SuperItem* comparedWeapon(const std::string& name, int least, int most, int accuracy) {
    // Min and Max are both 10 and the sack holds ten marbles, so the draw takes all of them
    // whatever the seed.
    std::string sack = "<key>Attack Success Buffs</key><dict><key>Number of Effects to Grab</key><dict>" +
                       entry("Min", "10") + entry("Max", "10") + "</dict><key>Effects in Sack</key><array>";
    for (int marble = 0; marble < 10; ++marble) {
        sack += "<dict>" + entry("Number of Marbles", "1") + "<key>Type of Marble</key><dict>" +
                entry("Effect Name", "Poison") + entry("Duration", "4") + entry("Chance to Occur", "20") +
                entry("Summary", "Resistance drops by " + std::to_string(marble)) + "</dict></dict>";
    }
    sack += "</array></dict>";
    const std::string text =
        "<plist><dict>" + entry("Name", name) + entry("Description", "A blade that has seen many fights.") +
        entry("Show Mod Descriptions", "true") + "<key>Equip Data</key><dict>" + entry("Type", "Weapon") +
        "<key>Allowed Classes</key><array><string>Crusader</string><string>Scoundrel</string></array>" +
        "<key>Weapon Data</key><dict>" + entry("Accuracy", std::to_string(accuracy)) +
        "<key>Damage</key><dict>" + entry("Min", std::to_string(least)) + entry("Max", std::to_string(most)) +
        "</dict>" + entry("Crit Percent", "10") + entry("Crit Multiplier", "2") + entry("Can Backstab", "1") +
        sack + "</dict></dict></dict></plist>";
    auto* definition =
        dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
    return SuperItem::create(definition, true);
}

// The weapons differ in damage and accuracy, 4 to 14 at 85 against 3 to 9 at 80, and the Wizard is
// in neither of their allowed classes. The setup's pool is drained before the loop, so each later
// drain frees just what its own iteration made.
void BM_ComparedWeaponToolTip(benchmark::State& state) {
    srand48(5);
    RefPtr<SuperItem> weapon = comparedWeapon("Long Sword", 4, 14, 85);
    RefPtr<SuperItem> comparison = comparedWeapon("Short Sword", 3, 9, 80);
    RefPtr<Player> player = Player::create();
    player->setPlayerClass(PlayerClassWizard);
    engine::AutoreleasePool::getInstance().drain();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The tooltip is held by no counted reference here, so its rows must be read before the
        // drain below.
        VTLItemToolTip* tooltip =
            VTLItemToolTip::createWithItem(weapon.get(), player.get(), comparison.get());
        tooltip->addButtons(ButtonGroup::createForItem(OuyaButtonU, OuyaButtonO, OuyaButtonY, OuyaButtonL1,
                                                       OuyaButtonR1, OuyaButtonR2, 3));
        rows = tooltip->getDetailRows().size();
        benchmark::DoNotOptimize(rows);
        engine::AutoreleasePool::getInstance().drain();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ComparedWeaponToolTip)->Unit(benchmark::kMicrosecond);

}  // namespace

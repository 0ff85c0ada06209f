#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/String.h"
#include "support/SceneStage.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/WorldSerializeableTypes.h"

// Every message of the listed types that reaches the bus while the tap is on it, by type.
class RouterTap : public VTLController {
public:
    static RouterTap* create(std::vector<_messageType> types) {
        auto* tap = new RouterTap();
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* message) override { seen.push_back(message->getType()); }

    std::vector<int> seen;

private:
    std::vector<_messageType> types_;
};

// A seeded headless run at 30 frames a second, driven only through the controller entries and typed
// text, every picture loading as soon as it is asked for.
class ScenarioStage : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        // Every saved class, as the program start registers them, so that a run saved on the way is
        // restored by Continue.
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerItemsSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerWorldSerializeableTypes();
        srand48(20240601);
    }
    // Runs frames, letting every held picture load before each.
    void play(int count) {
        for (int i = 0; i < count; ++i) {
            loads.releaseAll();
            frames(1);
        }
    }
    // Frames until a scene of the type runs; how many, or -1 after `most`.
    template <typename T>
    int playUntil(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            play(1);
            if (running<T>() != nullptr) {
                return frame;
            }
        }
        return -1;
    }
    // Whether the tap still hears the bus: a log line posted now reaches it.
    static bool hears(RouterTap* tap) {
        tap->seen.clear();
        VTLMessage* probe = VTLMessage::create(MessageTypeLogRequested);
        probe->setObjectForArg(engine::String::create("probe"), MessageArgText);
        VTLMessageRouter::sharedMessageController()->addMessage(probe);
        return !tap->seen.empty();
    }
    std::string settingsFile() const {
        std::ifstream in(writable("gameSettings.vtl"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    engine::LogCapture log;
};

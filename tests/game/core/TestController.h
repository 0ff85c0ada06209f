#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"

// A receiver that writes "name(type)" to a shared log for every message it gets, then runs an optional
// reaction. It can count its own destruction and run a last call from its destructor.
class TestController : public VTLController {
public:
    static TestController* create(std::string name, std::vector<_messageType> types,
                                  std::vector<std::string>* log) {
        auto* controller = new TestController(std::move(name), std::move(types), log);
        controller->autorelease();
        return controller;
    }
    ~TestController() override {
        if (onDestroy) {
            onDestroy();
        }
        if (deaths != nullptr) {
            ++*deaths;
        }
    }

    void initializeDefaultRegistry() override {
        ++registryBuilds;
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* message) override {
        log_->push_back(name_ + "(" + std::to_string(message->getType()) + ")");
        if (onMessage) {
            onMessage(message);
        }
    }

    std::function<void(VTLMessage*)> onMessage;
    std::function<void()> onDestroy;
    int* deaths = nullptr;
    int registryBuilds = 0;

protected:
    TestController(std::string name, std::vector<_messageType> types, std::vector<std::string>* log)
        : name_(std::move(name)), types_(std::move(types)), log_(log) {}

private:
    std::string name_;
    std::vector<_messageType> types_;
    std::vector<std::string>* log_;
};

/*
 * Checks that typed text goes to one delegate at a time. Field writes every call it gets into a
 * log shared by the fields, which shows both who was called and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TextInput.h"

namespace engine {
namespace {

class Field : public TextInputDelegate {
public:
    Field(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void insertText(const char* text, int length) override {
        // The length decides how much is taken, not a terminator.
        log_->push_back(name_ + " +" + std::string(text, length));
    }
    void deleteBackward() override { log_->push_back(name_ + " -"); }
    void didAttach() override { log_->push_back(name_ + " attached"); }
    void didDetach() override { log_->push_back(name_ + " detached"); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

TEST(TextInputHook, SendsTextToTheOneCurrentDelegate) {
    TextInputHook& hook = TextInputHook::getInstance();
    Log log;
    Field name("name", &log);
    Field seed("seed", &log);

    // With no delegate attached, both calls are dropped.
    hook.insertText("lost", 4);
    hook.deleteBackward();
    hook.attach(&name);
    hook.insertText("Ada!", 3);
    // Attaching another delegate detaches the current one first.
    hook.attach(&seed);
    // No longer the current one, so this must not push out seed.
    hook.detach(&name);
    hook.deleteBackward();
    EXPECT_EQ(hook.getCurrentDelegate(), &seed);
    hook.detach(&seed);
    hook.insertText("x", 1);

    EXPECT_EQ(log, (Log{"name attached", "name +Ada", "name detached", "seed attached", "seed -",
                        "seed detached"}));
    EXPECT_EQ(hook.getCurrentDelegate(), nullptr);
}

TEST(TextInputHook, DelegateLeavesTheHookWhenDestroyed) {
    TextInputHook& hook = TextInputHook::getInstance();
    Log log;
    {
        Field field("field", &log);
        hook.attach(&field);
    }
    EXPECT_EQ(hook.getCurrentDelegate(), nullptr);
    hook.insertText("x", 1);
    // There is no "detached" line: when the base destructor runs, the Field part with its override
    // has already gone.
    EXPECT_EQ(log, (Log{"field attached"}));
}

}  // namespace
}  // namespace engine

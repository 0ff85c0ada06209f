/*
 * Checks how a message owns its arguments: storing an object in a slot takes one reference, and
 * replacing it, emptying the slot or destroying the message gives that reference back. Messages
 * come from create already in the autorelease pool, so draining the pool is what destroys them
 * here. Reference counts and a death counter make each step visible.
 */
#include <gtest/gtest.h>

#include "CountedObject.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "svn/core/VTLMessage.h"

namespace {

class VTLMessageTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(VTLMessageTest, NewMessageHasItsTypeAndEmptySlots) {
    VTLMessage* message = VTLMessage::create(MessageTypeTurnPollRequested);
    EXPECT_EQ(message->getType(), MessageTypeTurnPollRequested);
    for (int slot = 0; slot < kMessageArgCount; ++slot) {
        EXPECT_EQ(message->objectForArg(static_cast<_messageArg>(slot)), nullptr) << slot;
    }
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(message));
}

TEST_F(VTLMessageTest, ReplacingASlotReleasesTheOldObjectOnce) {
    CountedObject a;
    CountedObject b;
    VTLMessage* message = VTLMessage::create(MessageTypeLogRequested);
    message->setObjectForArg(&a, MessageArgText);
    message->setObjectForArg(&b, MessageArgText);
    EXPECT_EQ(message->objectForArg(MessageArgText), &b);
    EXPECT_EQ(a.getReferenceCount(), 1u);
    EXPECT_EQ(b.getReferenceCount(), 2u);
    // Also needed for the order of destruction: b is a local object and is gone before TearDown
    // drains the message, which would otherwise release it then.
    message->setObjectForArg(nullptr, MessageArgText);
    EXPECT_EQ(message->objectForArg(MessageArgText), nullptr);
    EXPECT_EQ(b.getReferenceCount(), 1u);
}

TEST_F(VTLMessageTest, StoringAnObjectAgainWhereItIsKeepsItAlive) {
    int deaths = 0;
    auto* onlyHeldByMessage = new CountedObject(&deaths);
    VTLMessage* message = VTLMessage::create(MessageTypeActorDied);
    message->setObjectForArg(onlyHeldByMessage, MessageArgActor);
    onlyHeldByMessage->release();
    // The slot holds the only reference. A setter that released the old object before retaining
    // the new one would drop the count from 1 to 0 and destroy the very object being stored.
    message->setObjectForArg(onlyHeldByMessage, MessageArgActor);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(onlyHeldByMessage->getReferenceCount(), 1u);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST_F(VTLMessageTest, ObjectInTwoSlotsIsReleasedTwiceWhenTheMessageDies) {
    CountedObject shared;
    VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
    message->setObjectForArg(&shared, MessageArgActor);
    message->setObjectForArg(&shared, MessageArgDefender);
    // One reference of its own plus one per slot: 1 + 2 = 3. The message does not notice that both
    // slots hold the same object.
    EXPECT_EQ(shared.getReferenceCount(), 3u);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(shared.getReferenceCount(), 1u);
}

TEST_F(VTLMessageTest, SlotOutsideTheTwelveIsRefusedWithAnAssertionLine) {
    CountedObject object;
    engine::LogCapture capture;
    VTLMessage* message = VTLMessage::create(MessageTypeActorDied);
    // kMessageArgCount is the first index past the end and -1 the last one before the start, so
    // both edges are covered, one by the setter and one by the getter.
    message->setObjectForArg(&object, static_cast<_messageArg>(kMessageArgCount));
    EXPECT_EQ(message->objectForArg(static_cast<_messageArg>(-1)), nullptr);
    // A refused store must not retain the object, because no slot would ever release it.
    EXPECT_EQ(object.getReferenceCount(), 1u);
    EXPECT_EQ(capture.count("function:setObjectForArg line:"), 1);
    EXPECT_EQ(capture.count("function:objectForArg line:"), 1);
}

TEST_F(VTLMessageTest, VocabularyKeepsItsFixedNumbers) {
    // Every sender and receiver depends on these numbers; 52 stays unused.
    EXPECT_EQ(MessageTypeMoveRequested, 2);
    EXPECT_EQ(MessageTypeAttackConnected, 25);
    EXPECT_EQ(MessageTypeActorDied, 35);
    EXPECT_EQ(MessageTypePopResponder, 51);
    EXPECT_EQ(MessageTypeHoldTurns, 53);
    EXPECT_EQ(MessageTypePopeShieldNotice, 65);
    EXPECT_EQ(MessageTypeTurnPollRequested, 72);
    EXPECT_EQ(MessageArgDefender, 11);
}

}  // namespace

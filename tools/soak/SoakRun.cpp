/*
 * Plays one seeded game from start to end on a headless host and gathers what went wrong into a
 * SoakResult. A log sink and a tap on the message bus write into one local Heard record while a
 * frame runs; after the frame the loop reads that record, updates the counters and turns errors
 * into failure lines. The player presses before each frame and is told when a turn has ended, so
 * the two advance in step. Global state is cleared before and after the run, and the hooks, which
 * refer to locals of play, are removed before it returns.
 */
#include "tools/soak/SoakRun.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"
#include "jni/Host.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/FinaleCutscene.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/ScoreScene.h"
#include "svn/world/VTLMap.h"
#include "tools/soak/SoakPlayer.h"
#include "tools/soak/TurnInvariants.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30.0;
// Three minutes of play without an ended turn or a new scene (the finale alone lasts under two and a half).
constexpr int kNoProgressFrames = 30 * 180;
// Frames shown on the score screen, which saves the settings and ends the run as it enters.
constexpr int kScoreScreenFrames = 30;
// A type no controller registers: a probe of it is delivered to the tap at once unless the bus is stuck.
constexpr auto kProbeType = static_cast<_messageType>(52);
// A run that has gone this wrong stops: the first lines tell the story.
constexpr std::size_t kMostFailures = 20;
constexpr const char* kLockupLine = "Turn engine: no progress";

// The processor time this thread has used: what a frame costs, whatever else the machine is running.
double threadCpuMs() {
    // The thread's own clock leaves out work done on other threads. 2 s and 500,000,000 ns give
    // 2000.0 + 500.0 = 2500.0 ms.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

template <typename T>
bool runs() {
    // With no running scene the cast yields null, so the answer is false. A scene derived from T
    // counts as T.
    return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene()) != nullptr;
}

std::string depthName(int deepest) {
    // Undoes the world * 100 + level packing: 203 becomes "2-3", and 0, when no level was reached,
    // becomes "0-0".
    return std::to_string(deepest / 100) + "-" + std::to_string(deepest % 100);
}

// What the bus and the log told during the frames since the last look.
struct Heard {
    // The flags, the errors and the lock-ups are used up as the loop reads them, while holds and
    // cutscenes are running balances that carry over from frame to frame.
    bool turnEnded = false;
    bool probeDelivered = false;
    int holds = 0;
    int cutscenes = 0;
    std::vector<std::string> errors;
    int lockups = 0;
};

}  // namespace

std::string SoakResult::summary() const {
    char slowest[32];
    // Formatted apart because std::to_string would print six decimals instead of two.
    std::snprintf(slowest, sizeof slowest, "%.2f", slowestTurnMs);
    return "seed " + std::to_string(seed) + " turns " + std::to_string(turns) + " deepest " +
           depthName(deepest) + " died " + std::to_string(died ? 1 : 0) + " finale " +
           std::to_string(finale ? 1 : 0) + " hung " + std::to_string(hung ? 1 : 0) + " failures " +
           std::to_string(failures.size()) + " held-watchdogs " + std::to_string(heldWatchdogFirings.size()) +
           " slowest-turn-ms " + slowest;
}

void SoakRun::forgetEarlierRun() {
    VTLMap::destroySharedMap();
    VTLMessageRouter::sharedMessageController()->clear();
    resetGameSettings();
    // Controllers are numbered from 1, so the loop includes kControllers itself.
    for (int n = 1; n <= ConsoleController::kControllers; ++n) {
        ConsoleController* record = getController(n);
        record->clear();
        record->updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        record->setLockTimer(0.0f);
    }
    // Drained last, so that objects the steps above leave in the pool go as well.
    engine::AutoreleasePool::getInstance().drain();
}

SoakRun::SoakRun(SoakOptions options) : options_(std::move(options)) {}

SoakResult SoakRun::play() {
    SoakResult result;
    result.seed = options_.seed;
    const std::string replay = "; replay: " + options_.replayProgram + " --seed " +
                               std::to_string(options_.seed) + " --turns " +
                               std::to_string(options_.maxTurns);
    // Reads the turn count at the moment of the call. An error heard in the frame that ends the
    // first turn is reported before the count rises and says turn 0, while a broken invariant
    // found in that same frame says turn 1.
    auto fail = [&](const std::string& what) {
        result.failures.push_back("seed " + std::to_string(options_.seed) + " turn " +
                                  std::to_string(result.turns) + ": " + what + replay);
    };
    forgetEarlierRun();
    // The records the game writes are compared as files, not read off the output.
    ArchiveWriter::setEchoToStandardOutput(false);

    Heard heard;
    // Sink and tap are in place before the host starts, so what is logged or sent during its start
    // is heard too.
    engine::setLogSink([&](const engine::LogLine& line) {
        result.logLines.push_back(line.text);
        if (line.priority == engine::LogPriority::Error) {
            heard.errors.push_back(line.text);
        }
        if (line.text.find(kLockupLine) != std::string::npos) {
            ++heard.lockups;
        }
    });
    VTLMessageRouter::sharedMessageController()->setTap([&heard](VTLMessage& message) {
        switch (message.getType()) {
            case MessageTypeTurnEnded:
                heard.turnEnded = true;
                break;
            case MessageTypeHoldTurns:
                ++heard.holds;
                break;
            case MessageTypeReleaseTurns:
                // Kept at 0 or above: a release whose hold was not counted would otherwise leave
                // -1, and the next real hold would then look like none.
                heard.holds = std::max(0, heard.holds - 1);
                break;
            case MessageTypeCutsceneBegan:
                ++heard.cutscenes;
                break;
            case MessageTypeCutsceneEnded:
                heard.cutscenes = std::max(0, heard.cutscenes - 1);
                break;
            default:
                // Stays true once set; the loop clears it just before it sends a probe.
                heard.probeDelivered = heard.probeDelivered || message.getType() == kProbeType;
                break;
        }
    });

    HostOptions hostOptions;
    hostOptions.headless = true;
    hostOptions.seed = options_.seed;
    hostOptions.saveDirectory = options_.saveDirectory;
    hostOptions.resourceDirectory = options_.resourceDirectory;
    auto host = std::make_unique<Host>(hostOptions);
    if (!host->start()) {
        fail("the host did not start: " + host->getStartProblem());
    }

    SoakPlayer player(options_.seed);
    engine::Scene* lastScene = nullptr;
    VTLMap* lastLevel = nullptr;
    int framesWithoutProgress = 0;
    int scoreFrames = 0;
    double turnMs = 0.0;
    double turnSlowestFrameMs = 0.0;
    // The cap is looked at between frames, so a single frame with many faults can take the list
    // past it.
    while (result.failures.size() < kMostFailures) {
        player.beforeFrame();
        // The clock starts after the player's choice, so the cost of choosing is not charged to
        // the game.
        const double started = threadCpuMs();
        if (!host->runFrame()) {
            break;
        }
        const double frameMs = threadCpuMs() - started;
        ++framesWithoutProgress;

        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (scene != lastScene) {
            lastScene = scene;
            framesWithoutProgress = 0;
        }
        // Remembered for the rest of the run, because the score screen that follows needs it to
        // tell a win from a death.
        result.finale = result.finale || runs<FinaleCutscene>();
        VTLMap* level = runs<GameScene>() ? VTLMap::getSharedMap() : nullptr;
        if (level != nullptr) {
            // Packing both numbers into one lets max compare worlds first: 2-1 is 201 and beats
            // 1-9, which is 109. This holds while level numbers stay below 100.
            result.deepest = std::max(result.deepest, level->getWorldNum() * 100 + level->getLevelNum());
            turnMs += frameMs;
            // A level is built in the frame it arrives; that frame is not one of a turn's.
            if (level == lastLevel) {
                turnSlowestFrameMs = std::max(turnSlowestFrameMs, frameMs);
            }
        }
        lastLevel = level;

        for (const std::string& error : heard.errors) {
            fail("error line \"" + error + "\"");
        }
        heard.errors.clear();
        for (; heard.lockups > 0; --heard.lockups) {
            const std::string firing = "seed " + std::to_string(options_.seed) + " turn " +
                                       std::to_string(result.turns) +
                                       ": the turn engine's lock-up check fired";
            // A firing during a hold or a cutscene is recorded apart and does not count as a
            // failure. The hold count then restarts at 0, so a later firing is excused by a new
            // hold or a cutscene still running.
            if (heard.holds > 0 || heard.cutscenes > 0) {
                result.heldWatchdogFirings.push_back(firing + " during a hold");
            } else {
                fail("the turn engine's lock-up check fired with no hold");
            }
            heard.holds = 0;
        }

        // This is a flag and not a count, so turn ends that fall within one frame are taken as one
        // turn.
        if (heard.turnEnded) {
            heard.turnEnded = false;
            ++result.turns;
            framesWithoutProgress = 0;
            player.turnEnded();
            if (level != nullptr) {
                for (const std::string& fault : TurnInvariants::check(*level)) {
                    fail(fault);
                }
            }
            // Cleared right before sending, so a true value afterwards can come only from a
            // delivery made inside addMessage itself. A probe that is merely queued leaves it
            // false.
            heard.probeDelivered = false;
            VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(kProbeType));
            if (!heard.probeDelivered) {
                fail("the message queue is not empty at the frame's end");
            }
            if (options_.checkFrameBudget && turnSlowestFrameMs > kFrameBudgetMs) {
                fail("a frame took " + std::to_string(turnSlowestFrameMs) +
                     " ms, over the budget of 33.3 ms");
            }
            // The sum covers all frames spent in a level since the last turn end, including the
            // one that built the level, which the slowest single frame leaves out.
            result.slowestTurnMs = std::max(result.slowestTurnMs, turnMs);
            turnMs = 0.0;
            turnSlowestFrameMs = 0.0;
            if (result.turns >= options_.maxTurns) {
                break;
            }
        }
        // The counter advances only while the score screen runs, so the run ends on its 31st
        // frame. Reaching it without having seen the finale means the player died.
        if (runs<ScoreScene>() && ++scoreFrames > kScoreScreenFrames) {
            result.died = !result.finale;
            break;
        }
        if (framesWithoutProgress > kNoProgressFrames) {
            result.hung = true;
            fail("no turn ended and no scene came for " + std::to_string(kNoProgressFrames / 30) + " s");
            break;
        }
    }

    // The host goes first, while the hooks still point at live locals, so lines logged during its
    // shutdown still reach the result.
    host.reset();
    VTLMessageRouter::sharedMessageController()->setTap(nullptr);
    engine::setLogSink(nullptr);
    forgetEarlierRun();
    return result;
}

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "svn/meta/CutsceneLoadCallbackTarget.h"

// The frame sequencer of the picture shows, mixed into their scenes. A show is a numbered series of
// frames, each running its own timeline; while frame N plays, the pictures of frame N + 1 load in the
// background, one file at a time in listing order. Frame N + 1 starts at the later of two moments: the
// end of frame N's timeline (endCurrentFrame) and the arrival of frame N + 1's last picture. The last
// frame's end finishes the show (cutsceneFinished, once).
//
// A picture that cannot be loaded shows the missing-picture placeholder in its place. Stopping the show
// (stopCutscene, or destroying it) lets go of the pending load: completions that arrive later are
// dropped, no further frame starts and cutsceneFinished is not called.
class Cutscene {
public:
    Cutscene();
    virtual ~Cutscene();
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;

    // The running frame's own timeline has ended.
    virtual void endCurrentFrame();
    // Starts the next frame; a subclass calls this first, then runs the steps of `currentFrame`.
    virtual void runNextFrame();
    // Appends the picture names (engine strings) of the frame to `pendingAssets`; the same list on
    // every call for the same frame.
    virtual void populateAssetsForFrame(int frame) = 0;
    // The last frame has ended.
    virtual void cutsceneFinished() {}
    // Hands the loaded pictures to the frame that starts and begins loading the next frame's.
    virtual void loadAssetsForNextFrameAsync();
    // Frame 1 starts at once when it lists no pictures, else as soon as they have loaded.
    virtual void startCutscene();

    // The i-th sprite of the running frame, in listing order, not yet in any node; a placeholder (with a
    // log line) for an index the frame does not have.
    engine::Sprite* retrieveAsset(int i) const;
    // Ends the show where it stands, without cutsceneFinished; the running frame's actions go on.
    void stopCutscene();
    bool isStopped() const { return stopped_; }

    int getCurrentFrame() const { return currentFrame; }
    int getFrameCount() const { return frameCount; }
    // Completion of the picture being loaded; none puts a placeholder in its place.
    void currentAssetFinishedLoading(engine::Texture* texture);

protected:
    // The next frame's pictures: their names, each replaced by its sprite when it has loaded.
    engine::RefPtr<engine::Array> pendingAssets;
    // The running frame's sprites, in listing order.
    engine::RefPtr<engine::Array> frameAssets;
    engine::RefPtr<CutsceneLoadCallbackTarget> loadTarget;
    int loadIndex = 0;
    bool frameEnded = false;
    bool assetsLoaded = false;
    // Set by the subclass before the first frame can end.
    int frameCount = 0;
    // 0 before the first frame, then 1 to frameCount.
    int currentFrame = 0;

private:
    void loadNextAsset();
    bool shouldContinueLoadingAssets();
    void checkForEndOfFrame();
    void cleanupPreviousFrameAssets();
    // Stops the show and tells the subclass, once.
    void finish();

    bool stopped_ = false;
};

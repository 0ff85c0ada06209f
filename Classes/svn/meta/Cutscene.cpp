/*
 * Two flags drive the sequence: assetsLoaded, set when loadIndex reaches the end of pendingAssets,
 * and frameEnded, set by the timeline's end. Both paths meet in checkForEndOfFrame, which clears
 * the old sprites and starts the next frame only when both are set. Each completed load requests
 * the next, so one is outstanding at a time. stopped_ is never cleared, so a stopped show cannot
 * start again.
 */
#include "svn/meta/Cutscene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/scene/Placeholder.h"
#include "engine/scene/TextureCache.h"

Cutscene::Cutscene()
    : pendingAssets(engine::Array::create()),
      frameAssets(engine::Array::create()),
      loadTarget(CutsceneLoadCallbackTarget::create(this)) {}

Cutscene::~Cutscene() {
    // A pending load still holds the target, whose plain pointer to this object would otherwise
    // dangle.
    loadTarget->detach();
}

void Cutscene::startCutscene() {
    if (stopped_) {
        return;
    }
    currentFrame = 0;
    // No timeline runs before frame 1, so it counts as ended and the last loaded picture alone
    // starts the frame.
    frameEnded = true;
    assetsLoaded = false;
    populateAssetsForFrame(1);
    if (pendingAssets->count() == 0) {
        runNextFrame();
        return;
    }
    // The names were listed only to be counted; left in, they would be moved to frameAssets as if
    // they were sprites.
    pendingAssets->removeAllObjects();
    loadAssetsForNextFrameAsync();
}

void Cutscene::runNextFrame() {
    // Both flags drop before loading begins: an empty list reaches checkForEndOfFrame within this
    // call, and a stale frameEnded would skip the new frame.
    frameEnded = false;
    assetsLoaded = false;
    ++currentFrame;
    loadAssetsForNextFrameAsync();
}

void Cutscene::loadAssetsForNextFrameAsync() {
    for (engine::Ref* asset : *pendingAssets) {
        frameAssets->addObject(asset);
    }
    pendingAssets->removeAllObjects();
    populateAssetsForFrame(currentFrame + 1);
    loadIndex = 0;
    if (shouldContinueLoadingAssets()) {
        loadNextAsset();
    } else {
        checkForEndOfFrame();
    }
}

bool Cutscene::shouldContinueLoadingAssets() {
    if (static_cast<std::size_t>(loadIndex) != pendingAssets->count()) {
        return true;
    }
    assetsLoaded = true;
    return false;
}

void Cutscene::loadNextAsset() {
    auto* name = pendingAssets->objectAtIndexAs<engine::String>(static_cast<std::size_t>(loadIndex));
    engine::RefPtr<CutsceneLoadCallbackTarget> target = loadTarget;
    engine::TextureCache::getInstance().addImageAsync(
        name != nullptr ? name->getString() : std::string(),
        [target](engine::Texture* texture) { target->assetLoaded(texture); });
}

void Cutscene::currentAssetFinishedLoading(engine::Texture* texture) {
    if (stopped_ || static_cast<std::size_t>(loadIndex) >= pendingAssets->count()) {
        return;
    }
    const auto index = static_cast<std::size_t>(loadIndex);
    engine::Sprite* sprite = nullptr;
    if (texture != nullptr) {
        const engine::Size& size = texture->getContentSize();
        sprite =
            engine::Sprite::createWithTexture(texture, engine::Rect(0.0f, 0.0f, size.width, size.height));
    } else {
        auto* name = pendingAssets->objectAtIndexAs<engine::String>(index);
        const std::string file = name != nullptr ? name->getString() : std::string();
        engine::Placeholder::reportMissing("picture", file);
        sprite = engine::Sprite::createWithTexture(engine::Texture::createPlaceholder(file));
    }
    // The sprite takes the slot of its name, so order and count stay as listed while loadIndex
    // advances.
    pendingAssets->removeObjectAtIndex(index);
    pendingAssets->insertObject(sprite, index);
    ++loadIndex;
    if (shouldContinueLoadingAssets()) {
        loadNextAsset();
    } else {
        checkForEndOfFrame();
    }
}

void Cutscene::endCurrentFrame() {
    if (stopped_) {
        return;
    }
    frameEnded = true;
    // The last frame finishes without waiting for assetsLoaded, as nothing comes after it.
    if (currentFrame >= frameCount) {
        finish();
        return;
    }
    checkForEndOfFrame();
}

void Cutscene::checkForEndOfFrame() {
    if (stopped_ || !assetsLoaded || !frameEnded) {
        return;
    }
    // A frame that was made the last while the next one's pictures were still loading ends the show
    // here, once they are in, instead of starting a frame that does not exist.
    if (currentFrame >= frameCount && currentFrame > 0) {
        finish();
        return;
    }
    // The old sprites must go first, because runNextFrame puts the new ones into the same
    // frameAssets.
    cleanupPreviousFrameAssets();
    runNextFrame();
}

void Cutscene::cleanupPreviousFrameAssets() {
    for (engine::Ref* asset : *frameAssets) {
        auto* sprite = engine::refAs<engine::Node>(asset);
        if (sprite != nullptr && sprite->getParent() != nullptr) {
            sprite->removeFromParentAndCleanup(true);
        }
    }
    frameAssets->removeAllObjects();
}

engine::Sprite* Cutscene::retrieveAsset(int i) const {
    engine::Sprite* sprite = i >= 0 && static_cast<std::size_t>(i) < frameAssets->count()
                                 ? frameAssets->objectAtIndexAs<engine::Sprite>(static_cast<std::size_t>(i))
                                 : nullptr;
    if (sprite == nullptr) {
        engine::log("cutscene frame %d has no picture %d: showing a placeholder", currentFrame, i);
        sprite = engine::Sprite::createWithTexture(engine::Texture::createPlaceholder("cutscene picture"));
    }
    return sprite;
}

void Cutscene::stopCutscene() {
    stopped_ = true;
    loadTarget->detach();
}

void Cutscene::finish() {
    if (stopped_) {
        return;
    }
    // stopped_ is set before the subclass is told, so a late endCurrentFrame cannot reach
    // cutsceneFinished again.
    stopCutscene();
    cutsceneFinished();
}

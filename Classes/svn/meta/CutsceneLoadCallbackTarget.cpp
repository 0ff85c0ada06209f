/*
 * Passes a finished load on to its cutscene through an unowned pointer, and ignores it once that
 * pointer is cleared.
 */
#include "svn/meta/CutsceneLoadCallbackTarget.h"

#include "svn/meta/Cutscene.h"

CutsceneLoadCallbackTarget* CutsceneLoadCallbackTarget::create(Cutscene* cutscene) {
    auto* target = new CutsceneLoadCallbackTarget(cutscene);
    target->autorelease();
    return target;
}

void CutsceneLoadCallbackTarget::assetLoaded(engine::Texture* texture) {
    if (cutscene_ != nullptr) {
        cutscene_->currentAssetFinishedLoading(texture);
    }
}

/*
 * Keeps attached_ in step with the text hook, so a second attach or a detach without an attach
 * returns false and does not reach the hook.
 */
#include "svn/meta/SceneKeyboard.h"

bool SceneKeyboard::attachWithIME() {
    if (!canAttachWithIME()) {
        return false;
    }
    engine::TextInputHook::getInstance().attach(this);
    attached_ = true;
    return true;
}

bool SceneKeyboard::detachWithIME() {
    if (!canDetachWithIME()) {
        return false;
    }
    engine::TextInputHook::getInstance().detach(this);
    attached_ = false;
    return true;
}

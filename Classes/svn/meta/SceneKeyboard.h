#pragma once

#include "engine/scene/TextInput.h"

// A scene's hold on the keyboard: typed text reaches it between an attach and a detach, and a
// detach by the hook (another delegate taking the keyboard) is remembered, so each call acts once.
class SceneKeyboard : public engine::TextInputDelegate {
public:
    bool canAttachWithIME() const { return !attached_; }
    bool canDetachWithIME() const { return attached_; }
    // Each answers whether it changed anything.
    bool attachWithIME();
    bool detachWithIME();
    void didDetach() override { attached_ = false; }

private:
    bool attached_ = false;
};

/*
 * Passes typed text and backspaces from the process-wide hook to whichever delegate is attached,
 * and tells delegates when they gain or lose that place.
 */
#include "engine/scene/TextInput.h"

namespace engine {

TextInputDelegate::~TextInputDelegate() {
    TextInputHook::getInstance().detach(this);
}

TextInputHook& TextInputHook::getInstance() {
    // Never destroyed: a delegate that dies during exit still detaches from it.
    static TextInputHook* hook = new TextInputHook();
    return *hook;
}

void TextInputHook::attach(TextInputDelegate* delegate) {
    if (delegate == current_) {
        return;
    }
    if (TextInputDelegate* previous = current_) {
        // Cleared before the callback, so didDetach sees no current delegate, and a detach call
        // for the same delegate from inside it returns at once instead of notifying twice.
        current_ = nullptr;
        previous->didDetach();
    }
    current_ = delegate;
    if (delegate != nullptr) {
        delegate->didAttach();
    }
}

void TextInputHook::detach(TextInputDelegate* delegate) {
    if (delegate == nullptr || delegate != current_) {
        return;
    }
    current_ = nullptr;
    delegate->didDetach();
}

void TextInputHook::insertText(const char* text, int length) {
    if (current_ != nullptr && text != nullptr && length > 0) {
        current_->insertText(text, length);
    }
}

void TextInputHook::deleteBackward() {
    if (current_ != nullptr) {
        current_->deleteBackward();
    }
}

}  // namespace engine

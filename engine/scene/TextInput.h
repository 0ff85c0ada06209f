#pragma once

namespace engine {

// Receives typed text while it is the hook's current delegate. Delegates are
// not owned by the hook; the base destructor detaches the delegate, so a dead
// delegate is never called (a subclass that must react to losing the keyboard
// should detach itself in its own destructor, while its overrides still exist).
class TextInputDelegate {
public:
    TextInputDelegate() = default;
    TextInputDelegate(const TextInputDelegate&) = delete;
    TextInputDelegate& operator=(const TextInputDelegate&) = delete;
    virtual ~TextInputDelegate();

    // `length` bytes of UTF-8 text.
    virtual void insertText(const char* text, int length) = 0;
    virtual void deleteBackward() = 0;
    // Told when the delegate becomes, or stops being, the current one.
    virtual void didAttach() {}
    virtual void didDetach() {}
};

// Sends keyboard text to one delegate at a time.
class TextInputHook {
public:
    static TextInputHook& getInstance();

    // Makes the delegate current; the previous one is detached first.
    void attach(TextInputDelegate* delegate);
    // Does nothing unless the delegate is the current one.
    void detach(TextInputDelegate* delegate);
    TextInputDelegate* getCurrentDelegate() const { return current_; }

    // Both go to the current delegate; with none they do nothing.
    void insertText(const char* text, int length);
    void deleteBackward();

private:
    TextInputHook() = default;

    TextInputDelegate* current_ = nullptr;
};

}  // namespace engine

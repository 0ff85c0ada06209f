#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class View;

// The program's window and its SDL renderer. The window opens at the view's
// design size, resizable, or fills the desktop; the renderer is accelerated
// where the driver has one, else software. Every resize hands the new size in
// pixels to the view, and the view to the director.
class SdlWindow {
public:
    // Needs SDL's video subsystem; none with a log line when the window or renderer cannot be made.
    static std::unique_ptr<SdlWindow> open(const std::string& title, bool fullscreen, View& view);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* getSdlWindow() const { return window_; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    Uint32 getWindowId() const { return SDL_GetWindowID(window_); }
    // What the renderer draws on, in pixels.
    Size getDrawableSize() const;

    // Follows size changes of this window; other events are left alone.
    void handleEvent(const SDL_Event& event);
    // Hands the current drawable size to the view and the view to the director.
    void updateView();

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, View& view);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    View& view_;
};

}  // namespace engine

/*
 * Opens the window with a renderer drawing on it and keeps the view's frame size in step with the
 * renderer's output. `open` makes the SDL objects and hands them to an SdlWindow, which destroys
 * them in the end. Size-change events then reach `updateView`, which gives the pixels to the view
 * before the view is applied to the director.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"

namespace engine {
namespace {

SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) {
        return renderer;
    }
    // Logged before the second attempt can overwrite SDL's error text.
    log("no accelerated renderer (%s), drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, bool fullscreen, View& view) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const Size& design = view.getDesignResolutionSize();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(design.width), static_cast<int>(design.height), flags);
    if (window == nullptr) {
        log("window not opened: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = createRenderer(window);
    if (renderer == nullptr) {
        log("no renderer for the window: %s", SDL_GetError());
        // No SdlWindow owns the window yet, so it has to be destroyed here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> opened(new SdlWindow(window, renderer, view));
    opened->updateView();
    return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, View& view)
    : window_(window), renderer_(renderer), view_(view) {}

SdlWindow::~SdlWindow() {
    // The renderer goes before the window it draws on.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

Size SdlWindow::getDrawableSize() const {
    int width = 0;
    int height = 0;
    // The fallback is in window units, not pixels: on a display with scale 2, a 1280x720 window
    // has an output of 2560x1440 but falls back to 1280x720.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindow::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == getWindowId() &&
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        updateView();
    }
}

void SdlWindow::updateView() {
    Size drawable = getDrawableSize();
    // An empty size leaves the view and the director with the last usable one.
    if (drawable.width <= 0.0f || drawable.height <= 0.0f) {
        return;
    }
    view_.setFrameSize(drawable);
    view_.applyTo(Director::getInstance());
}

}  // namespace engine

// Drawing costs: the recording renderer walking a sprite tree, the SDL
// renderer filling a frame in software, and a label kept on screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Font.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using engine::AffineTransform;
using engine::RefPtr;

constexpr int kSpriteSide = 40;

std::string fixturesDirectory() {
    std::string source = __FILE__;
    return source.substr(0, source.rfind("/bench/")) + "/tests/fixtures/sdl/";
}

// A picture with pixels, as the window's texture cache would decode it.
engine::Texture* solidTexture() {
    // Opaque white leaves each sprite's tint unchanged when the two are multiplied. The surface is
    // passed on to the texture and not freed here.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSpriteSide, kSpriteSide, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    return engine::Texture::createWithSurface("bench-sprite.png", surface);
}

// Sprites spread over the design area, each with its own tint.
RefPtr<engine::Scene> spriteScene(int count, engine::Texture* texture) {
    // Callers seed lrand48 with 1 beforehand, so repeated entries into a benchmark draw the same
    // sequence and time the same layout.
    RefPtr<engine::Scene> scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(lrand48() % 1280), static_cast<float>(lrand48() % 720));
        sprite->setColor(engine::Color3B{static_cast<std::uint8_t>(lrand48() % 256),
                                         static_cast<std::uint8_t>(lrand48() % 256),
                                         static_cast<std::uint8_t>(lrand48() % 256)});
        // Gives 128 to 255, so no sprite is invisible and nearly all need blending with what lies
        // beneath.
        sprite->setOpacity(static_cast<std::uint8_t>(128 + lrand48() % 128));
        scene->addChild(sprite, static_cast<int>(lrand48() % 8));
    }
    // The RefPtr holds the scene and the scene holds the sprites, so they outlast this drain,
    // which clears the pool before timing starts.
    engine::AutoreleasePool::getInstance().drain();
    return scene;
}

void BM_RecordingRendererWalk(benchmark::State& state) {
    srand48(1);
    RefPtr<engine::Texture> texture =
        engine::Texture::createWithSize("bench-sprite.png", engine::Size(kSpriteSide, kSpriteSide));
    RefPtr<engine::Scene> scene = spriteScene(static_cast<int>(state.range(0)), texture.get());
    engine::RecordingRenderer recorder;
    for (auto _ : state) {
        recorder.beginFrame();
        scene->visit(recorder, AffineTransform::identity());
        recorder.endFrame();
        benchmark::DoNotOptimize(recorder.size());
    }
    // Read from the recorder, not from the argument, so a sprite that went unrecorded would show
    // up here.
    state.counters["sprites"] = static_cast<double>(recorder.size());
}
BENCHMARK(BM_RecordingRendererWalk)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A hidden 1280x720 window of the dummy video driver, drawn by SDL's software renderer.
class SoftwareWindow {
public:
    // Both hints come before SDL_Init, which picks the video driver and installs signal handlers.
    // A failure at any step leaves renderer_ null, and callers test for that before they draw.
    SoftwareWindow() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window_ = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    ~SoftwareWindow() {
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

void BM_SdlRendererTintedSprites(benchmark::State& state) {
    SoftwareWindow window;
    if (window.renderer() == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    srand48(1);
    RefPtr<engine::Texture> texture = solidTexture();
    // 1000 sprites of 40 x 40 cover up to 1,600,000 pixels against 921,600 in the frame, about 1.7
    // layers on average, so drawing over other sprites is part of the cost.
    RefPtr<engine::Scene> scene = spriteScene(1000, texture.get());
    {
        // The inner block destroys this wrapper while the window's own SDL_Renderer still exists.
        engine::SdlRenderer renderer(window.renderer());
        for (auto _ : state) {
            renderer.beginFrame();
            scene->visit(renderer, AffineTransform::identity());
            renderer.endFrame();
        }
    }
    scene = nullptr;
    texture = nullptr;
}
BENCHMARK(BM_SdlRendererTintedSprites)->Unit(benchmark::kMillisecond);

void BM_LabelOnScreen(benchmark::State& state) {
    SoftwareWindow window;
    if (window.renderer() == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The root is process-wide; it is put back at the end so that other benchmarks in the same
    // program still find their files.
    std::string oldRoot = files.getResourceRoot();
    files.setResourceRoot(fixturesDirectory());
    {
        RefPtr<engine::Label> label = engine::Label::create("Level 1: the crypt", "DejaVuSansMono.ttf", 24);
        label->setPosition(640, 360);
        engine::AutoreleasePool::getInstance().drain();
        engine::SdlRenderer renderer(window.renderer());
        for (auto _ : state) {
            // One iteration is 100 frames, so the reported time is for all of them.
            for (int frame = 0; frame < 100; ++frame) {
                renderer.beginFrame();
                label->visit(renderer, AffineTransform::identity());
                renderer.endFrame();
            }
        }
        // A total since the renderer was made, not a rate: it stays small if the unchanged text is
        // drawn from the cache and grows with the frames if it is not.
        state.counters["rasterisations"] =
            static_cast<double>(renderer.getTextCache().getRasterisationCount());
    }
    // Runs once the label and renderer are gone but before the window's destructor calls SDL_Quit.
    engine::Font::purgeCache();
    files.setResourceRoot(oldRoot);
}
BENCHMARK(BM_LabelOnScreen)->Unit(benchmark::kMillisecond);

}  // namespace

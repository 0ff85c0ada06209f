/*
 * Draws small scenes with SdlRenderer into a memory surface, then checks pixels and the counters
 * of the texture and text caches. The fixture builds an SDL software renderer over that surface
 * and points the shared resource root at the test fixtures, undoing both afterwards. A test draws
 * between beginFrame and endFrame and then reads the surface directly. Window points run upwards
 * while surface rows run downwards, so the pixel checks turn a height y into row kHeight minus y.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Font.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(VTL_FIXTURES_DIR) + "/sdl/";
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The caller owns the returned surface, or gets null when the file can't be loaded. The conversion
// matters because pixelAt reads four bytes a pixel in the order red, green, blue, alpha, and a
// loaded picture may have another layout.
SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

SDL_Color pixelAt(SDL_Surface* surface, int x, int y) {
    // Rows are pitch bytes apart, which can be more than width times four because of padding.
    // Nothing checks x and y, so callers must stay inside the surface.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* pixel = row + x * 4;
    return SDL_Color{pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Corners in window points (y up): lower-left, lower-right, upper-right, upper-left.
TriangleDraw quad(Rect rect, Color4B color, Texture* texture = nullptr) {
    TriangleDraw draw;
    draw.texture = texture;
    // Texture coordinates run down from the picture's top row, opposite to window points, so the
    // lower corners get v = 1 and the upper ones v = 0.
    draw.vertices = {{{rect.getMinX(), rect.getMinY()}, {0, 1}, color},
                     {{rect.getMaxX(), rect.getMinY()}, {1, 1}, color},
                     {{rect.getMaxX(), rect.getMaxY()}, {1, 0}, color},
                     {{rect.getMinX(), rect.getMaxY()}, {0, 0}, color}};
    draw.indices = {0, 1, 2, 0, 2, 3};
    return draw;
}

TextDraw text(const std::string& string, const std::string& font, Color4B color) {
    TextDraw draw;
    draw.text = string;
    draw.fontFile = font;
    draw.fontSize = 16;
    draw.box = Size(140, 40);
    draw.hAlignment = TextHAlignment::Center;
    draw.vAlignment = TextVAlignment::Center;
    draw.color = color;
    // Moves the 140 by 40 box to (10,40), so it covers x 10 to 150 and y 40 to 80; the litPixels
    // checks rely on these numbers.
    draw.nodeToWindow = AffineTransform{1, 0, 0, 1, 10, 40};
    return draw;
}

// Draws into an off-screen surface through SDL's software renderer.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr);
        sdlRenderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdlRenderer);
        // The tests expect this red of 20 on untouched pixels, and it stays below the threshold in
        // litPixels.
        renderer->setClearColor(Color4B{20, 20, 30, 255});
        oldRoot = FileUtils::getInstance().getResourceRoot();
        FileUtils::getInstance().setResourceRoot(kFixtures);
    }
    void TearDown() override {
        // Order matters: the wrapper goes while the SDL renderer it was given still exists,
        // because SDL_DestroyRenderer also frees the textures made with that renderer. The target
        // surface has to outlive the SDL renderer that draws into it, and SDL_Quit comes last.
        renderer.reset();
        picture = nullptr;
        AutoreleasePool::getInstance().drain();
        SDL_DestroyRenderer(sdlRenderer);
        SDL_FreeSurface(target);
        Font::purgeCache();
        FileUtils::getInstance().setResourceRoot(oldRoot);
        IMG_Quit();
        SDL_Quit();
    }

    Texture* loadPicture(bool aliased) {
        picture = Texture::createWithSurface("quadrants.png", loadRgba(kFixtures + "quadrants.png"));
        if (aliased) {
            picture->setAliasTexParameters();
        }
        return picture.get();
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Texture> picture;
    std::string oldRoot;
};

TEST_F(SdlRendererTest, FixtureSceneMatchesTheReferencePicture) {
    Texture* texture = loadPicture(true);
    renderer->beginFrame();
    renderer->drawTriangles(quad(Rect(8, 8, 50, 40), Color4B{220, 40, 40, 255}));
    // Overlaps the red quad over x 38 to 58 and y 28 to 48, so both drawing order and blending
    // show in the picture.
    renderer->drawTriangles(quad(Rect(38, 28, 60, 50), Color4B{40, 200, 60, 128}));
    TriangleDraw gradient;
    gradient.vertices = {{{8, 112}, {0, 0}, Color4B{255, 0, 0, 255}},
                         {{58, 112}, {0, 0}, Color4B{0, 255, 0, 255}},
                         {{33, 84}, {0, 0}, Color4B{0, 0, 255, 255}}};
    renderer->drawTriangles(gradient);
    // Crisp at six times its size, then tinted and half transparent.
    renderer->drawTriangles(quad(Rect(104, 8, 48, 48), Color4B{255, 255, 255, 255}, texture));
    renderer->drawTriangles(quad(Rect(104, 64, 48, 48), Color4B{255, 128, 128, 128}, texture));
    const std::string actualPath = std::string(VTL_BINARY_DIR) + "/sdl_renderer_actual.png";
    // Taken while the frame is still open, since SDL treats the back buffer's contents as invalid
    // after presenting.
    ASSERT_TRUE(renderer->saveScreenshot(actualPath));
    renderer->endFrame();

    SDL_Surface* actual = loadRgba(actualPath);
    SDL_Surface* reference = loadRgba(kFixtures + "renderer_reference.png");
    ASSERT_NE(actual, nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(actual->w, reference->w);
    ASSERT_EQ(actual->h, reference->h);
    int mismatches = 0;
    std::string first;
    for (int y = 0; y < actual->h; ++y) {
        for (int x = 0; x < actual->w; ++x) {
            SDL_Color a = pixelAt(actual, x, y);
            SDL_Color r = pixelAt(reference, x, y);
            int worst = std::max(
                {std::abs(a.r - r.r), std::abs(a.g - r.g), std::abs(a.b - r.b), std::abs(a.a - r.a)});
            // A difference of 3 passes and 4 counts, which leaves room for rounding. The increment
            // runs only for a mismatch, so the first one alone sets the position shown in the
            // message.
            if (worst > 3 && mismatches++ == 0) {
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first differing pixel at " << first << "; see " << actualPath;
    SDL_FreeSurface(actual);
    SDL_FreeSurface(reference);
}

TEST_F(SdlRendererTest, WindowPointsCountFromTheLowerLeftCorner) {
    renderer->beginFrame();
    renderer->drawTriangles(quad(Rect(0, 0, 10, 10), Color4B{255, 0, 0, 255}));
    renderer->endFrame();
    // Row 117 lies in the quad's rows 110 to 119. If y ran downwards, the quad would cover (2,2)
    // instead of leaving the clear colour there.
    SDL_Color lowerLeft = pixelAt(target, 2, kHeight - 3);
    SDL_Color upperLeft = pixelAt(target, 2, 2);
    EXPECT_EQ(lowerLeft.r, 255);
    EXPECT_EQ(lowerLeft.g, 0);
    EXPECT_EQ(upperLeft.r, 20);
}

TEST_F(SdlRendererTest, TextureWithoutPixelsDrawsFlatAndLogsOnce) {
    LogCapture logs;
    RefPtr<Texture> sizeOnly = Texture::createWithSize("unseen.png", Size(8, 8));
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame();
        renderer->drawTriangles(quad(Rect(0, 0, 20, 20), Color4B{0, 0, 255, 255}, sizeOnly.get()));
        renderer->endFrame();
    }
    SDL_Color pixel = pixelAt(target, 5, kHeight - 5);
    EXPECT_EQ(pixel.b, 255);
    EXPECT_EQ(logs.count("unseen.png"), 1);
}

TEST_F(SdlRendererTest, TexturesUploadOnceAndAreForgottenWhenTheyDie) {
    Texture* texture = loadPicture(false);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame();
        renderer->drawTriangles(quad(Rect(0, 0, 16, 16), Color4B{}, texture));
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->getTextureCache().getUploadCount(), 1u);
    EXPECT_EQ(renderer->getTextureCache().size(), 1u);

    // Clearing the reference and draining the pool lets the texture die. The empty frame that
    // follows gives the renderer the chance to drop its cached copy, so the size is read after
    // that.
    picture = nullptr;
    AutoreleasePool::getInstance().drain();
    renderer->beginFrame();
    renderer->endFrame();
    EXPECT_EQ(renderer->getTextureCache().size(), 0u);
}

// Counts pixels with red above 100 in a rectangle of window points. The vertical range is flipped
// first: for y 40 to 80 the loop visits rows 40 to 79. Text without enough red in its colour would
// count as unlit.
int litPixels(SDL_Surface* surface, Rect windowRect) {
    int lit = 0;
    for (int y = static_cast<int>(kHeight - windowRect.getMaxY()); y < kHeight - windowRect.getMinY(); ++y) {
        for (int x = static_cast<int>(windowRect.getMinX()); x < windowRect.getMaxX(); ++x) {
            if (pixelAt(surface, x, y).r > 100) {
                ++lit;
            }
        }
    }
    return lit;
}

TEST_F(SdlRendererTest, TextIsRasterisedOncePerStringFontSizeAndColour) {
    const TextDraw white = text("Hello", "DejaVuSansMono.ttf", Color4B{255, 255, 255, 255});
    for (int frame = 0; frame < 10; ++frame) {
        renderer->beginFrame();
        renderer->drawText(white);
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->getTextCache().getRasterisationCount(), 1u);
    // Drawn inside its box, which sits 10 points in and 40 up.
    EXPECT_GT(litPixels(target, Rect(10, 40, 140, 40)), 20);
    EXPECT_EQ(litPixels(target, Rect(0, 0, kWidth, 38)), 0);

    // White is already cached. The faded copy differs in alpha alone and reuses it, while the red
    // and the larger text add one picture each: 1 + 0 + 1 + 1 = 3.
    TextDraw fading = white;
    fading.color.a = 100;
    TextDraw red = white;
    red.color = Color4B{255, 0, 0, 255};
    TextDraw larger = white;
    larger.fontSize = 20;
    renderer->beginFrame();
    renderer->drawText(fading);
    renderer->drawText(red);
    renderer->drawText(larger);
    renderer->endFrame();
    EXPECT_EQ(renderer->getTextCache().getRasterisationCount(), 3u) << "opacity alone reuses the picture";
}

TEST_F(SdlRendererTest, IdleTextIsDropped) {
    renderer->beginFrame();
    renderer->drawText(text("Once", "DejaVuSansMono.ttf", Color4B{}));
    renderer->endFrame();
    ASSERT_EQ(renderer->getTextCache().size(), 1u);
    // With <= this makes kIdleFrames + 1 frames without the text, enough for the cache to let it
    // go.
    for (unsigned frame = 0; frame <= SdlTextCache::kIdleFrames; ++frame) {
        renderer->beginFrame();
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->getTextCache().size(), 0u);
}

TEST_F(SdlRendererTest, TextWithoutFontUsesTheDefaultFontOrIsSkipped) {
    {
        // Neither font can be loaded here, so nothing is rasterised. An empty name falls back to
        // the default file, which is why that file's name appears in the log; three frames still
        // give one entry per font.
        LogCapture logs;
        for (int frame = 0; frame < 3; ++frame) {
            renderer->beginFrame();
            renderer->drawText(text("Nobody", "", Color4B{}));
            renderer->drawText(text("Nobody", "missing.ttf", Color4B{}));
            renderer->endFrame();
        }
        EXPECT_EQ(renderer->getTextCache().getRasterisationCount(), 0u);
        EXPECT_EQ(logs.count(SdlTextCache::kDefaultFontFile), 1);
        EXPECT_EQ(logs.count("missing.ttf"), 1);
    }
    // With a default font that exists, an empty name draws again, so the earlier failure isn't
    // permanent.
    renderer->getTextCache().setDefaultFontFile("DejaVuSansMono.ttf");
    renderer->beginFrame();
    renderer->drawText(text("Somebody", "", Color4B{}));
    renderer->endFrame();
    EXPECT_EQ(renderer->getTextCache().getRasterisationCount(), 1u);
    EXPECT_GT(litPixels(target, Rect(10, 40, 140, 40)), 20);
}

}  // namespace
}  // namespace engine

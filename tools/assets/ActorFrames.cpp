/*
 * Turns one still figure into the frames of an animation by shifting, tinting and overlaying it on
 * a square canvas. ActorFrames::frame() shades the figure for its facing, works out how far the
 * animation has run, from 0 to 1, and branches on the pose. Simple poses are drawn on the spot,
 * while attack(), dead() and appearing() serve the poses that share a motion. Drawing order is
 * layering: what is drawn before place() ends up behind the figure, what comes after lies over it.
 * No state is kept between frames, so they can be drawn in any order.
 */
#include "tools/assets/ActorFrames.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

struct Shift {
    int x = 0;
    int y = 0;
};

// A shift of `amount` pixels toward where the actor looks; rows grow downward.
Shift toward(Facing facing, int amount) {
    switch (facing) {
        case Facing::Up:
            return {0, -amount};
        case Facing::Right:
            return {amount, 0};
        // None shares the downward shift. A negative amount moves the figure back, away from where
        // it looks.
        case Facing::Down:
        case Facing::None:
            break;
    }
    return {0, amount};
}

Image facingFigure(const Image& figure, Facing facing) {
    return facing == Facing::Up ? figure.washed(Rgba{20, 20, 40, 255}, 90) : figure;
}

void place(Image& canvas, const Image& figure, Shift shift) {
    // Centres the figure and leaves 2 pixels under its feet. A figure of 24 x 32 lands at x = 8, y
    // = 6 and ends at row 38 before the shift is added.
    int x = (ActorFrames::kSize - figure.width()) / 2 + shift.x;
    int y = ActorFrames::kSize - 2 - figure.height() + shift.y;
    canvas.draw(figure, x, y);
}

float progress(int step, int steps) {
    // Runs from 0 on the first step to 1 on the last, so step 1 of 5 gives 0.25. A single-step
    // animation counts as finished, which also avoids dividing by zero.
    return steps > 1 ? static_cast<float>(step) / static_cast<float>(steps - 1) : 1.0f;
}

void slash(Image& canvas, Facing facing, Rgba colour, float reach) {
    Shift tip = toward(facing, 12);
    float cx = 20.0f + static_cast<float>(tip.x);
    float cy = 22.0f + static_cast<float>(tip.y);
    // The ring is centred 12 pixels ahead of the body. Its radius is 8.4 at the reach of 0.4 and
    // 12 at full reach.
    canvas.strokeCircle(cx, cy, 6.0f + reach * 6.0f, 2.0f, colour);
}

Image attack(const Image& figure, Facing facing, int step, int steps, Rgba swing) {
    static constexpr int kLunge[] = {-2, 4, 3, 0};
    Image canvas(ActorFrames::kSize, ActorFrames::kSize);
    // Maps any number of steps onto four phases: draw back, strike, follow through, rest. Five
    // steps give phases 0, 0, 1, 2, 3. The lower bound on steps prevents a division by zero, and
    // the cap keeps the index inside kLunge.
    int index = std::min(step * 4 / std::max(steps, 1), 3);
    place(canvas, figure, toward(facing, kLunge[index]));
    if (index == 1 || index == 2) {
        slash(canvas, facing, swing.withAlpha(index == 1 ? 230 : 120), index == 1 ? 0.4f : 1.0f);
    }
    return canvas;
}

Image dead(const Image& figure, int step, int steps) {
    Image canvas(ActorFrames::kSize, ActorFrames::kSize);
    float t = progress(step, steps);
    // The fall takes the first half of the animation, and the body lies still after that. With 13
    // steps it is flat from step 6.
    float turn = std::min(t * 2.0f, 1.0f);
    // The pool appears at step 5 of 13 and grows to a radius of 10. It is drawn before the body so
    // that it lies underneath.
    if (t > 0.4f) {
        canvas.fillCircle(20.0f, 34.0f, 4.0f + 10.0f * (t - 0.4f), Rgba{120, 10, 10, 200});
    }
    Image body = figure.washed(Rgba{60, 60, 60, 255}, static_cast<int>(140.0f * t));
    // The figure is placed on a full square first and the square is turned as a whole, so its
    // result can be drawn back at the canvas origin, sinking by up to 6 pixels.
    Image square(ActorFrames::kSize, ActorFrames::kSize);
    place(square, body, {0, 0});
    canvas.draw(square.rotated(-90.0f * turn), 0, static_cast<int>(6.0f * turn));
    return canvas;
}

Image appearing(const Image& figure, float visible) {
    Image canvas(ActorFrames::kSize, ActorFrames::kSize);
    // At visible 0 the figure is a whitened ghost of opacity 40; at 1 it has its own colours and
    // opacity 255. Counting visible down instead of up makes it vanish.
    Image ghost = figure.washed(Rgba{255, 255, 255, 255}, static_cast<int>(200.0f * (1.0f - visible)));
    place(canvas, ghost.withOpacity(static_cast<int>(40.0f + 215.0f * visible)), {0, 0});
    for (int i = 0; i < 4; ++i) {
        // Four sparks sit about a quarter turn apart on a ring of 14 pixels. They circle as
        // visible changes and are fully transparent once it reaches 1.
        float angle = static_cast<float>(i) * 1.57f + visible * 3.0f;
        canvas.fillCircle(20.0f + std::cos(angle) * 14.0f, 22.0f + std::sin(angle) * 14.0f, 1.5f,
                          Rgba{200, 230, 255, static_cast<std::uint8_t>(255.0f * (1.0f - visible))});
    }
    return canvas;
}

}  // namespace

Image ActorFrames::frame(const Image& source, Pose pose, Facing facing, int step, int steps) {
    Image figure = facingFigure(source, facing);
    Image canvas(kSize, kSize);
    float t = progress(step, steps);
    switch (pose) {
        case Pose::Idle:
            place(canvas, figure, {0, step % 2 == 0 ? 0 : -1});
            return canvas;
        case Pose::Move: {
            // Odd steps lean one pixel forward and lift by 2 or 1, while even steps are at rest.
            // The modulo lets the cycle repeat beyond four steps.
            static constexpr int kBob[] = {0, -2, 0, -1};
            Shift shift = toward(facing, step % 2);
            place(canvas, figure, {shift.x, shift.y + kBob[step % 4]});
            return canvas;
        }
        case Pose::Attack:
            return attack(figure, facing, step, steps, Rgba{255, 255, 255, 255});
        case Pose::Lunge:
            return attack(figure, facing, step, steps, Rgba{255, 220, 60, 255});
        case Pose::Cast: {
            Rgba glow =
                Rgba{120, 160, 255, 255}.mixedWith(Rgba{220, 120, 255, 255}, static_cast<int>(255.0f * t));
            // The halo goes behind the figure, growing from radius 8 to 16; the bright dot above
            // the head is drawn last so that the figure cannot cover it.
            canvas.fillCircle(20.0f, 22.0f, 8.0f + 8.0f * t,
                              glow.withAlpha(static_cast<std::uint8_t>(60 + 90 * t)));
            place(canvas, figure, {0, 0});
            canvas.fillCircle(20.0f, 6.0f, 1.5f + 2.0f * t, glow);
            return canvas;
        }
        case Pose::Bow: {
            place(canvas, figure, toward(facing, -1));
            Shift front = toward(facing, 10);
            // The bow's ring widens from radius 7 to 11 as the string is drawn.
            float pull = 2.0f + 4.0f * t;
            canvas.strokeCircle(20.0f + static_cast<float>(front.x), 22.0f + static_cast<float>(front.y),
                                pull + 5.0f, 1.5f, Rgba{140, 90, 40, 255});
            return canvas;
        }
        case Pose::Block: {
            place(canvas, figure, toward(facing, -1));
            Shift front = toward(facing, 8);
            canvas.fillCircle(20.0f + static_cast<float>(front.x), 24.0f + static_cast<float>(front.y), 7.0f,
                              Rgba{170, 180, 200, step == 0 ? std::uint8_t{200} : std::uint8_t{255}});
            canvas.strokeCircle(20.0f + static_cast<float>(front.x), 24.0f + static_cast<float>(front.y),
                                7.0f, 1.5f, Rgba{60, 60, 80, 255});
            return canvas;
        }
        case Pose::Hurt:
            // The first step is red and knocked back 2 pixels; later steps are white and 1 pixel
            // back.
            place(canvas, figure.washed(step == 0 ? Rgba{255, 40, 40, 255} : Rgba{255, 255, 255, 255}, 150),
                  toward(facing, step == 0 ? -2 : -1));
            return canvas;
        case Pose::Dead:
            return dead(figure, step, steps);
        case Pose::Resurrect: {
            // Plays dying backwards: step 0 of 4 shows the last dead frame and step 3 the upright
            // figure. The glow is drawn first, so it shines from behind.
            Image body = dead(figure, steps - 1 - step, steps);
            canvas.fillCircle(20.0f, 22.0f, 6.0f + 10.0f * t, Rgba{255, 240, 120, 110});
            canvas.draw(body, 0, 0);
            return canvas;
        }
        case Pose::Vanish:
            return appearing(figure, 1.0f - t);
        case Pose::Appear:
            return appearing(figure, t);
        case Pose::Burst:
            place(canvas, figure.washed(Rgba{255, 140, 40, 255}, static_cast<int>(200.0f * t)), {0, 0});
            canvas.fillCircle(20.0f, 22.0f, 4.0f + 14.0f * t,
                              Rgba{255, 200, 60, static_cast<std::uint8_t>(220 - 120 * t)});
            return canvas;
        case Pose::Shake:
            place(canvas, figure.washed(Rgba{255, 80, 80, 255}, step % 2 == 0 ? 0 : 60),
                  {step % 2 == 0 ? -2 : 2, 0});
            return canvas;
        case Pose::Hop: {
            // A half sine gives the jump: six steps rise 0, 6, 10, 10, 6 and 0 pixels. The shadow
            // stays on the ground and shrinks from radius 7 to 4 at the top, while the figure
            // drifts 4 pixels ahead.
            int height = static_cast<int>(std::lround(std::sin(t * 3.14159f) * 10.0f));
            canvas.fillCircle(20.0f, 37.0f, 7.0f - static_cast<float>(height) * 0.3f, Rgba{0, 0, 0, 80});
            Shift shift = toward(facing, static_cast<int>(std::lround(t * 4.0f)));
            place(canvas, figure, {shift.x, shift.y - height});
            return canvas;
        }
    }
    // Reached only by a value outside the listed poses, which yields an empty canvas.
    return canvas;
}

}  // namespace assets

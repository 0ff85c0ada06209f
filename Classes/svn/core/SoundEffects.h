#pragma once

// Plays a sound effect once, not looped, at the current effects volume. The bare file name goes to the
// audio engine unchanged; an empty name is silent, so definitions may leave their sound out.
void playSoundEffect(const char* fileName);

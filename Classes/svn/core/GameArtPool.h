#pragma once

// Adds the game's 68 sprite sheets to the sprite-frame cache, in a fixed order, on the first call in the
// process; later calls return at once. A sheet that cannot be loaded is left out (the cache logs it) and
// is not tried again.
void initializeGameArtPool();
// Lets the next `initializeGameArtPool` load the sheets again, once the sprite-frame cache was emptied.
void forgetGameArtPool();

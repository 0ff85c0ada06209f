#pragma once

class VTLMap;

// Saves the shared level as the run and restores it. Has no state of its own.
class VTLMapArchiver {
public:
    // Writes the shared level to "vtlmap.vtlmap", replacing it only once the new file is complete, then
    // forgets what the level staged. When the level's layout is not yet in "randomDungeon.map" (writing
    // it failed earlier), it is written first; if that fails again no run is written. False, with a log
    // line, when nothing was saved.
    static bool saveMap();
    // Releases the shared level; when a run is saved, restores it as the shared level and rebuilds it.
    // A run file that does not restore, or whose level does not match its layout and itself, gives
    // none: the cause is logged, and the file is kept as "vtlmap.vtlmap.bad" (replacing an older one)
    // so the next save does not write over it.
    static VTLMap* loadMap();

private:
    static void setAsideRunFile();
};

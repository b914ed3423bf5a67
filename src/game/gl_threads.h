#pragma once
// GL that SDL loads for the window: under SDL 2.26 for every Wayland window, drawn with or
// not, and for a renderer chosen with SDL_RENDER_DRIVER. Mesa's software rasteriser
// (llvmpipe) starts a rendering thread for each core of the machine, which wake at every
// frame drawn.

namespace gooibak {

// Keeps llvmpipe to the thread that draws (LP_NUM_THREADS=0), for the game's own process,
// unless the player set LP_NUM_THREADS. Set for every window, whichever display SDL picks:
// that is known only once SDL has started, after the threads; where nothing loads GL (X11)
// it changes nothing, and other drivers do not read it. Call before any thread starts.
void keepSoftwareGlOnOneThread();

}  // namespace gooibak

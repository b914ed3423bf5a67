#pragma once
// What the desktop under a window offers that SDL does not tell.

struct SDL_Window;

namespace gooibak {

// Whether a window manager looks after the window. Under X one says so on the root
// window (_NET_SUPPORTING_WM_CHECK); other displays (Wayland) always have a compositor.
bool windowManagerRuns(SDL_Window* window);

// The window's X id; 0 on other displays.
unsigned long xWindowOf(SDL_Window* window);

}  // namespace gooibak

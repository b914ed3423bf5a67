/*
 * Looks past SDL at the X window underneath, over the connection SDL itself holds; where x11Info
 * finds no X, both functions answer at once without an Xlib call.
 */
#include "platform/window/x_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace gooibak {

namespace {

// What SDL tells of the window under X; false on other displays.
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version from the struct to know its layout, so it must be filled in before the
  // query.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return true;
  Display* display = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // Xlib returns Success for a missing property as well, with type None and no items, hence the
  // checks of type and count.
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &left, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return named;
}

unsigned long xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  return x11Info(window, info) ? info.info.x11.window : 0;
}

}  // namespace gooibak

// window_manager_check.cpp: the root window's _NET_SUPPORTING_WM_CHECK, read with Xlib.
#include "engine/backend/sdl/window_manager_check.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace glyph {

// Asks the X server whether the root window carries a window manager's check property, and answers
// true for windows not on X11.
bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL needs the version filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  ::Display* display = info.info.x11.display;
  // True means look up only: None comes back if no client ever created the atom.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &items, &after, &data);
  // A property of another type also reads as Success, but with no items.
  const bool runs = read == Success && data && items == 1;
  if (data) XFree(data);
  return runs;
}

}  // namespace glyph

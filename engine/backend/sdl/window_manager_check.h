// window_manager_check.h: whether a window manager looks after the game's window. Xlib's names
// (Status, None, True...) stay in the one file that asks.
#pragma once

struct SDL_Window;

namespace glyph {

// True when a window manager runs on the window's X server (one that follows the EWMH hints sets
// _NET_SUPPORTING_WM_CHECK on the root window); off X11 the platform's own answer is trusted.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace glyph

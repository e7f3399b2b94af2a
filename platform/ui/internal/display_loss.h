// Noticing that the display connection broke, before the window system's
// plugin ends the process (internal to the layer; program_end.cpp uses it).
//
// When the X server goes away, Qt's xcb plugin calls exit(1) the next time
// its event source is dispatched on the UI thread, and Xlib (which Qt opens
// the connection with) does the same in whichever call finds the break:
// the flush that ends each dispatch, or a window's caption set from a
// timer. Either would destroy the statics under running workers and skip
// the program's close path. The watch wraps that source of the UI thread's
// glib main context: before handing it on to Qt, the wrapper asks libxcb
// and the kernel whether the connection broke; a break Xlib finds in any
// call is taken over from Xlib's I/O error handlers and makes the source
// ready. Then the source is never handed on again and `onLost` runs on the
// UI thread, from inside the event loop, so the program ends through its
// ordinary close path. The window core asks the watch before a caption
// goes to Xlib (window/internal/display_gone.h).
//
// UI thread only. Without X (another platform), or when Qt runs without the
// glib event loop, nothing is wrapped and a broken connection still ends
// the process through exit(), whose handling in program_end.cpp stops the
// workers first.
#pragma once

namespace orvo::ui {

// Starts watching the display connection; call on the UI thread once the
// QApplication exists. `onLost` runs at most once.
void WatchDisplayConnection(void (*onLost)());

}  // namespace orvo::ui

// Xlib's own lock of a display, outside the calls that take it (internal
// to the layer; display_loss.cpp uses it). Xlib's private header, which
// this needs, defines types that clash with the layer's own: it stays in
// xlib_display_lock.cpp.
#pragma once

namespace orvo::ui {

// Takes the lock Xlib's calls take on `display` (an Xlib Display*) for the
// time they use it. For Xlib's I/O error path only: see display_loss.cpp.
void TakeXlibDisplayLock(void* display);

}  // namespace orvo::ui

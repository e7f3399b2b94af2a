// Xlib's display after its I/O error (internal to the layer; display_loss.cpp
// uses it). Xlib's private header, which this needs, defines types that
// clash with the layer's own: it stays in xlib_io_error.cpp.
#pragma once

namespace orvo::ui {

// For the exit handler of Xlib's I/O error, when it returns: leaves
// `display` (an Xlib Display*) as the call that found the error expects it
// on its way out, so that call and later ones return without harm.
void KeepXlibDisplayAfterIoError(void* display);

}  // namespace orvo::ui

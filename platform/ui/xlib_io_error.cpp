#include "platform/ui/internal/xlib_io_error.h"

#include <X11/Xlibint.h>

namespace orvo::ui {

void KeepXlibDisplayAfterIoError(void* display) {
  auto* dpy = static_cast<Display*>(display);
  // Xlib let go of the display's lock before it called the handlers, but
  // the call that found the error still holds it in its own eyes and
  // releases it again on its way out: taken back, it stays balanced.
  LockDisplay(dpy);
  // A request that found the error while Xlib did not hold the connection
  // (the first of a call since the last flush) is then written into the
  // output buffer, which had no room: Xlib would hand it a null request.
  // An empty buffer with its smallest room takes it, and it is never sent,
  // as nothing is once the display is marked broken.
  dpy->bufptr = dpy->buffer;
  dpy->bufmax = dpy->buffer + BUFSIZE;
}

}  // namespace orvo::ui

/*
 * Takes Xlib's internal lock of a display given as a void pointer and leaves it held.
 */
#include "platform/ui/internal/xlib_display_lock.h"

#include <X11/Xlibint.h>

namespace orvo::ui {

void TakeXlibDisplayLock(void* display) {
  auto* dpy = static_cast<Display*>(display);
  LockDisplay(dpy);
}

}  // namespace orvo::ui

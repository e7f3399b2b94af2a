#include "platform/ui/internal/display_loss.h"

#include <dlfcn.h>
#include <glib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <atomic>
#include <cstring>

// Xlib's macros (KeyPress, None, Bool...) would break Qt's headers: after them.
#include <X11/Xlib.h>

#include "platform/base/diagnostics.h"
#include "platform/ui/internal/xlib_io_error.h"
#include "platform/ui/window/internal/display_gone.h"

namespace orvo::ui {
namespace {

xcb_connection_t* g_connection = nullptr;
void (*g_onLost)() = nullptr;
bool g_lost = false;
// The X event source's own functions, and the wrapper put in their place.
const GSourceFuncs* g_xcbFuncs = nullptr;
GSourceFuncs g_wrapper{};
// The connection was seen broken: by Xlib, inside Qt's dispatch of its X
// events or in any other call of the UI thread, or by the window core
// before a caption went to Xlib.
std::atomic<bool> g_seenBroken{false};
std::atomic<bool> g_xlibFoundItBroken{false};

// The server's end of the connection is closed. The kernel knows it the
// moment the server dies, before libxcb has read the end of the stream:
// Qt would otherwise be handed its source once more, and the writes it
// makes there would find the connection broken and end the process.
bool ServerHungUp() {
  pollfd connection{xcb_get_file_descriptor(g_connection), POLLRDHUP, 0};
  return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool ConnectionBroken() {
  if (!g_seenBroken && (xcb_connection_has_error(g_connection) || ServerHungUp())) g_seenBroken = true;
  return g_seenBroken;
}

bool Lost() {
  if (!g_lost && ConnectionBroken()) {
    g_lost = true;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Program end",
                             L"The display connection broke: the program closes");
    if (g_onLost) g_onLost();
  }
  return g_lost;
}

// Once the connection was seen broken the source is ready at once: its
// dispatch runs the close path.
gboolean PrepareUnlessLost(GSource* source, gint* timeout) {
  if (g_lost) return FALSE;
  if (g_seenBroken) {
    *timeout = 0;
    return TRUE;
  }
  return g_xcbFuncs->prepare(source, timeout);
}

gboolean CheckUnlessLost(GSource* source) {
  if (g_lost) return FALSE;
  return g_seenBroken || g_xcbFuncs->check(source);
}

// Qt's dispatch ends the process on a broken connection; it is not called
// once the connection broke. When the server dies while Qt handles its
// events, Xlib finds it in the flush that ends them: the close path runs
// once Qt's dispatch has returned.
gboolean DispatchUnlessLost(GSource* source, GSourceFunc callback, gpointer data) {
  if (Lost()) return G_SOURCE_CONTINUE;
  const gboolean keep = g_xcbFuncs->dispatch(source, callback, data);
  if (g_seenBroken && Lost()) return G_SOURCE_CONTINUE;
  return keep;
}

// Xlib, which Qt opens the connection with, ends the process when it finds
// the connection broken: first in its I/O error handler (Qt's), then in the
// display's exit handler. Wherever the UI thread called it (Qt's dispatch
// of its X events, a window's caption or any other call), the loss is
// taken here instead: the call that found it returns, and the event loop,
// back at the X events' source, closes the program.
int OnXlibIoError(Display*) {
  g_seenBroken = true;
  if (!g_xlibFoundItBroken.exchange(true)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Program end",
                             L"Xlib found the display connection broken");
  }
  return 0;
}

// The display's exit handler returns too, leaving the display as the call
// that found the error expects it on its way out (xlib_io_error.cpp). Xlib
// marked the display broken first, so it sends nothing more; the window
// core makes no further request (captions) once the connection broke.
void OnXlibIoErrorExit(Display* display, void*) { KeepXlibDisplayAfterIoError(display); }

// The source being dispatched belongs to the xcb plugin (its code lives in
// Qt's XcbQpa library, which the plugin loads).
bool IsXcbSource(GSource* source) {
  if (!source || !source->source_funcs || !source->source_funcs->dispatch) return false;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(source->source_funcs->dispatch), &info) || !info.dli_fname) return false;
  return strcasestr(info.dli_fname, "xcb") != nullptr;
}

// The source Qt's X plugin attached to the UI thread's main context when
// the application object was made. Source ids count up from 1 per context,
// and the event loop's own few sources come first.
GSource* FindXcbSource() {
  constexpr guint kSourceIdsSearched = 4096;
  for (guint id = 1; id <= kSourceIdsSearched; ++id) {
    GSource* source = g_main_context_find_source_by_id(g_main_context_default(), id);
    if (IsXcbSource(source)) return source;
  }
  return nullptr;
}

}  // namespace

void WatchDisplayConnection(void (*onLost)()) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || g_xcbFuncs) return;
  GSource* source = FindXcbSource();
  if (!source) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Program end",
                             L"The X events come from no glib source: a lost display ends through exit()");
    return;
  }
  g_connection = x11->connection();
  g_onLost = onLost;
  g_xcbFuncs = source->source_funcs;
  g_wrapper = *g_xcbFuncs;
  g_wrapper.prepare = &PrepareUnlessLost;
  g_wrapper.check = &CheckUnlessLost;
  g_wrapper.dispatch = &DispatchUnlessLost;
  source->source_funcs = &g_wrapper;
  SetDisplayConnectionTest(&ConnectionBroken);
  if (auto* display = static_cast<Display*>(x11->display())) {
    XSetIOErrorHandler(&OnXlibIoError);
    XSetIOErrorExitHandler(display, &OnXlibIoErrorExit, nullptr);
  }
}

}  // namespace orvo::ui

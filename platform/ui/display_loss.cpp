#include "platform/ui/internal/display_loss.h"

#include <dlfcn.h>
#include <glib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

// Xlib's macros (KeyPress, None, Bool...) would break Qt's headers: after them.
#include <X11/Xlib.h>

#include "platform/base/diagnostics.h"
#include "platform/ui/internal/xlib_display_lock.h"

namespace orvo::ui {
namespace {

xcb_connection_t* g_connection = nullptr;
void (*g_onLost)() = nullptr;
bool g_lost = false;
// The X event source's own functions, and the wrapper put in their place.
const GSourceFuncs* g_xcbFuncs = nullptr;
GSourceFuncs g_wrapper{};
// Qt's dispatch of its X events runs, and Xlib found the connection broken
// meanwhile.
bool g_inQtDispatch = false;
bool g_xlibFoundItBroken = false;
XIOErrorHandler g_qtIoErrorHandler = nullptr;

// The server's end of the connection is closed. The kernel knows it the
// moment the server dies, before libxcb has read the end of the stream:
// Qt would otherwise be handed its source once more, and the writes it
// makes there would find the connection broken and end the process.
bool ServerHungUp() {
  pollfd connection{xcb_get_file_descriptor(g_connection), POLLRDHUP, 0};
  return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool Lost() {
  if (!g_lost && (xcb_connection_has_error(g_connection) || ServerHungUp())) {
    g_lost = true;
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Program end",
                             L"The display connection broke: the program closes");
    if (g_onLost) g_onLost();
  }
  return g_lost;
}

gboolean PrepareUnlessLost(GSource* source, gint* timeout) {
  return g_lost ? FALSE : g_xcbFuncs->prepare(source, timeout);
}

gboolean CheckUnlessLost(GSource* source) { return g_lost ? FALSE : g_xcbFuncs->check(source); }

// Qt's dispatch ends the process on a broken connection; it is not called
// once the connection broke. When the server dies while Qt handles its
// events, Xlib finds it in the flush that ends them: the close path runs
// once Qt's dispatch has returned.
gboolean DispatchUnlessLost(GSource* source, GSourceFunc callback, gpointer data) {
  if (Lost()) return G_SOURCE_CONTINUE;
  g_inQtDispatch = true;
  const gboolean keep = g_xcbFuncs->dispatch(source, callback, data);
  g_inQtDispatch = false;
  if (g_xlibFoundItBroken && Lost()) return G_SOURCE_CONTINUE;
  return keep;
}

// Xlib, which Qt opens the connection with, ends the process when it finds
// the connection broken: first in its I/O error handler (Qt's), then in the
// display's exit handler. Inside Qt's dispatch of its X events the loss is
// taken here instead: the flush that found it returns and the event loop
// closes the program. Anywhere else Qt's handler ends the process (its
// exit() stops the workers first: program_end.cpp).
int OnXlibIoError(Display* display) {
  if (!g_inQtDispatch) return g_qtIoErrorHandler ? g_qtIoErrorHandler(display) : 0;
  g_xlibFoundItBroken = true;
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Program end",
                           L"Xlib found the display connection broken");
  return 0;
}

// Xlib releases the display's lock before it calls the handlers, but the
// call that found the error still holds it in its own eyes and releases it
// again on its way out: unlocking an unlocked mutex. Taking the lock back
// here keeps it balanced. Xlib marked the display broken first, so every
// later call on it returns at once; the display stays locked to the UI
// thread for Xlib, the only thread that uses it.
void OnXlibIoErrorExit(Display* display, void*) {
  if (!g_xlibFoundItBroken) std::exit(1);
  TakeXlibDisplayLock(display);
}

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
  if (auto* display = static_cast<Display*>(x11->display())) {
    g_qtIoErrorHandler = XSetIOErrorHandler(&OnXlibIoError);
    XSetIOErrorExitHandler(display, &OnXlibIoErrorExit, nullptr);
  }
}

}  // namespace orvo::ui

#include "platform/ui/internal/screen_colormap.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QVariant>
#include <QWindow>

namespace orvo::ui {
namespace {

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Gives `window` the default colormap of the screen whose default visual it
// has; a window of another visual is left as it is.
void UseScreenColormap(xcb_connection_t* connection, xcb_window_t window) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error);
  std::free(error);
  if (!attributes) return;
  for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens)) {
    const xcb_screen_t* screen = screens.data;
    if (screen->root_visual != attributes->visual || screen->default_colormap == attributes->colormap) continue;
    const uint32_t colormap = screen->default_colormap;
    xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
    break;
  }
  std::free(attributes);
}

// The X window a QWindow was last given the screen's colormap for.
constexpr char kColormapGivenTo[] = "orvoScreenColormapGivenTo";

// Sees every native window the moment Qt has made it: the layer's windows
// and Qt's own (message boxes, menus, tooltips, pop-ups of hosted widgets).
// Qt's plugin also makes some windows again when it shows them (a tooltip,
// a window whose staying on top changed), telling nobody: the first expose
// of such a window, just after it is mapped, finds it under a new X window.
class ScreenColormapFilter : public QObject {
 public:
  ScreenColormapFilter(QObject* parent, xcb_connection_t* connection) : QObject(parent), connection_(connection) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Expose && type != QEvent::PlatformSurface) return false;
    if (type == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated) {
      return false;
    }
    auto* window = qobject_cast<QWindow*>(object);
    if (!window || !window->handle()) return false;
    const WId id = window->winId();
    if (window->property(kColormapGivenTo).value<WId>() == id) return false;
    window->setProperty(kColormapGivenTo, QVariant::fromValue(id));
    UseScreenColormap(connection_, static_cast<xcb_window_t>(id));
    return false;
  }

 private:
  xcb_connection_t* connection_;
};

}  // namespace

void UseScreenColormapForWindows() {
  xcb_connection_t* connection = XConnection();
  if (!connection || !qGuiApp) return;
  qGuiApp->installEventFilter(new ScreenColormapFilter(qGuiApp, connection));
}

}  // namespace orvo::ui

// A live view's full view seen from a test: the view with its full-screen
// host and its threads exposed, and a run of ShowFullView that ends the dialog as soon as
// it shows the wanted picture (or after a time-out).
#pragma once

#include <QImage>
#include <QTimer>
#include <chrono>
#include <functional>

#include "platform/ui/dialog.h"
#include "platform/ui/window/surface.h"

namespace orvo::test {

template <class View>
struct FullViewProbe : View {
  using View::FullScreenHost;
  using View::FullView;
  using View::Threads;
};

// Calls view.ShowFullView(rect); true when the dialog showed a pixel for
// which `wanted` holds at its centre before it was ended.
template <class View>
bool FullViewShows(FullViewProbe<View>& view, RECT rect, const std::function<bool(QRgb)>& wanted) {
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* host = static_cast<CDialog*>(view.FullScreenHost());
    if (!host || !host->GetSafeHwnd()) return;
    auto surface = ui::SurfaceOf(host->GetSafeHwnd());
    {
      std::lock_guard lock(surface->lock());
      const QImage& image = surface->image();
      seen = !image.isNull() && wanted(image.pixel(image.width() / 2, image.height() / 2));
    }
    if (seen || std::chrono::steady_clock::now() > deadline) host->EndDialog(IDOK);
  });
  poll.start(5);
  view.ShowFullView(rect.left, rect.top, rect.right, rect.bottom);
  return seen;
}

}  // namespace orvo::test

// Stand-in for the input functions until the layer's input model arrives on
// this branch: it remembers focus and capture and routes nothing. Removed at
// that merge.
#include "platform/ui/input.h"

#include <utility>

namespace {
HWND g_focus = nullptr;
HWND g_capture = nullptr;
}  // namespace

HWND SetFocus(HWND hwnd) { return std::exchange(g_focus, hwnd); }
HWND GetFocus() { return g_focus; }
HWND SetCapture(HWND hwnd) { return std::exchange(g_capture, hwnd); }
BOOL ReleaseCapture() {
  g_capture = nullptr;
  return TRUE;
}
HWND GetCapture() { return g_capture; }
BOOL TrackMouseEvent(TRACKMOUSEEVENT*) { return TRUE; }

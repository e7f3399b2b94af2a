// Keyboard focus: one focus window for the UI thread.
#include <QWidget>
#include <atomic>
#include <mutex>

#include "platform/ui/window/input.h"
#include "platform/ui/window/internal/dispatch.h"
#include "platform/ui/window/thread_rules.h"
#include "platform/ui/window/window_registry.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {
namespace {

// Atomic because GetFocus reads it without a thread check.
std::atomic<HWND> g_focus{nullptr};

void Forget(HWND hwnd) {
  HWND expected = hwnd;
  // Clears the focus only when the destroyed window is the focus window; any other focus is left
  // as it is.
  g_focus.compare_exchange_strong(expected, nullptr);
}

void Listen() {
  static std::once_flag once;
  // The destroy listener is registered once, on the first focus move.
  std::call_once(once, [] { AddDestroyListener(&Forget); });
}

HWND MoveFocus(HWND hwnd, bool moveQtFocus) {
  Listen();
  const HWND previous = g_focus.load();
  if (previous == hwnd) return previous;
  // The new focus is stored before WM_KILLFOCUS is sent, so the losing window's handler sees the
  // new focus.
  g_focus = hwnd;
  if (WindowExists(previous)) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // If a WM_KILLFOCUS handler moved the focus elsewhere, the superseded target gets no
  // WM_SETFOCUS.
  if (!hwnd || g_focus.load() != hwnd) return previous;
  SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  if (moveQtFocus) {
    if (CWnd* wnd = LookupWindow(hwnd); wnd && wnd->widget()) wnd->widget()->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

}  // namespace

HWND KeyTarget(HWND receiver) {
  const HWND focus = g_focus.load();
  if (focus && WindowExists(focus) && TopLevelOf(focus) == TopLevelOf(receiver)) return focus;
  return receiver;
}

void NoteQtFocus(HWND hwnd) {
  // NoteQtFocus passes false because Qt has already moved its own focus.
  if (g_focus.load() != hwnd) MoveFocus(hwnd, false);
}

}  // namespace orvo::ui

HWND SetFocus(HWND hwnd) {
  orvo::ui::CheckWindowThread("SetFocus");
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return orvo::ui::MoveFocus(hwnd, true);
}

HWND GetFocus() {
  const HWND focus = orvo::ui::g_focus.load();
  // A focus window that has been destroyed reads as null.
  return IsWindow(focus) ? focus : nullptr;
}

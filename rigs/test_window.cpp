/*
 * Provides a popup test window that records every message it receives and answers through an
 * optional onMessage callback, returning 0 without one. It also provides a helper that pumps Qt
 * events and sent messages until a condition holds or a timeout passes. Count and WaitFor read the
 * recorded list, so they see messages delivered during pumping.
 */
#include "rigs/test_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <thread>

#include "platform/ui/window/message_loop.h"

namespace orvo::test {

TestWindow::TestWindow() { CreateEx(0, L"OrvoTestWindow", L"test", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0); }

TestWindow::TestWindow(LPCWSTR className, DWORD style, CWnd* parent, RECT rect, UINT id) {
  CreateEx(0, className, L"test", style, rect, parent, id);
}

TestWindow::~TestWindow() {
  // The window is destroyed only when a handle exists.
  if (m_hWnd) DestroyWindow();
}

LRESULT TestWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  received_.push_back({message, wParam, lParam});
  return onMessage ? onMessage(message, wParam, lParam) : 0;
}

// The whole recorded list is scanned, so a message received several times counts each time.
int TestWindow::Count(UINT message) const {
  int n = 0;
  for (const auto& m : received_) n += m.message == message ? 1 : 0;
  return n;
}

bool TestWindow::WaitFor(UINT message, std::chrono::milliseconds timeout) {
  return PumpUntil([&] { return Count(message) > 0; }, timeout);
}

bool TestWindow::ShowAndWaitExposed(std::chrono::milliseconds timeout) {
  ShowWindow(SW_SHOW);
  return PumpUntil([&] { return widget()->windowHandle() && widget()->windowHandle()->isExposed(); }, timeout);
}

// The condition is checked before the deadline, so a condition that is already true returns true
// even with a zero timeout. Each round processes Qt events for up to 10 ms, serves sent messages
// and then sleeps 1 ms.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    orvo::ui::ServeSentMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace orvo::test

/*
 * Fills the UI thread's posted queue with messages to a hidden window: the constructor posts until
 * PostMessageW refuses, queued_ counts posts not yet taken, and WindowProc takes each one, posting
 * another while keepFull_ holds.
 */
#include "tests/support/full_posted_queue.h"

#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"

namespace orvo::test {
namespace {
constexpr UINT WM_FILLER = WM_USER + 0x3F1;
}  // namespace

FullPostedQueue::FullPostedQueue(bool keepFull) : keepFull_(keepFull) {
  CreateEx(0, L"OrvoTestWindow", L"full queue", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
  while (Post()) {
  }
}

FullPostedQueue::~FullPostedQueue() {
  if (m_hWnd) DestroyWindow();
}

bool FullPostedQueue::Post() {
  if (!PostMessageW(m_hWnd, WM_FILLER, 0, 0)) return false;
  ++queued_;
  return true;
}

bool FullPostedQueue::WaitUntilTaken(std::chrono::milliseconds timeout) {
  // This must come first; otherwise each taken message posts another and queued_ never reaches
  // zero.
  Stop();
  return PumpUntil([&] { return queued_ == 0; }, timeout);
}

LRESULT FullPostedQueue::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_FILLER) return CWnd::WindowProc(message, wParam, lParam);
  --queued_;
  if (keepFull_) Post();
  return 0;
}

}  // namespace orvo::test

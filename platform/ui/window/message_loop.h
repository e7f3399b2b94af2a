// The UI thread's side of message delivery (internal to the layer).
#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/wintypes.h"

namespace orvo::ui {

// Serves the messages other threads have sent to this thread's windows.
// Returns at once on any other thread.
void ServeSentMessages();
// Completes every pending send to `hwnd` as "not delivered" (the window is
// being destroyed).
void CancelSendsTo(HWND hwnd);
// The UI loop has ended: posted messages are dropped, pending and later
// cross-thread sends are not delivered, and every worker is asked to stop.
void EndUiLoop();
// Sends from other threads waiting to be served (a test seam).
std::size_t PendingSendCount();
// Test seam, null in the product: called by a cross-thread send just before
// it takes the sent-message queue's lock to look its window up and queue
// itself, so a test can destroy the window at that very point.
void SetBeforeSendQueuedHook(void (*hook)());
// Makes sure the dispatcher exists; call on the UI thread after the
// QApplication was created.
void InitializeUiThread();

}  // namespace orvo::ui

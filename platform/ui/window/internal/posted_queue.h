// The UI thread's queue of posted messages, as the message loop sees it
// (internal to the layer). Posting itself is PostMessageW and
// PostMessageWithDisposer (messages.h).
#pragma once

#include "platform/ui/window/messages.h"

namespace orvo::ui {

// Finds the first queued message for `hwnd` (null: any window) whose number
// lies in first..last (both 0: any number) and copies it into `msg`; with
// `remove` it is taken out of the queue, the rest staying in place.
bool FindPostedMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
// Drops every posted message (running disposers) and refuses later posts.
void ClosePostedQueue();

}  // namespace orvo::ui

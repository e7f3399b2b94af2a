// A window of this process that other processes of the user can find,
// close and send data to (platform/sys/ipc/window_ipc.h): WM_CLOSE and
// WM_COPYDATA from them are sent to it with SendMessageW, so its UI thread
// handles them. The publication ends with WithdrawWindow, or by itself once
// the window is destroyed. Either function may be called from any thread.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace orvo::ipc {

// False when the registry folder is not safe to use or the socket cannot
// be made (with a line).
bool PublishWindow(HWND hwnd, const std::wstring& className, const std::wstring& title);
void WithdrawWindow(HWND hwnd);

}  // namespace orvo::ipc

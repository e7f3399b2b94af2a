// Top-level windows that other processes of the same user can find, close
// and send data to: FindWindowW, SendMessageTimeoutW with WM_CLOSE and
// WM_COPYDATA across processes.
//
// Every published window listens on a Unix socket in a folder of the user's
// runtime directory ($XDG_RUNTIME_DIR/orvo-windows, or /tmp/orvo-windows-<uid>
// without one; mode 0700, owned by the user; anything else is refused with a
// line). Both ends check the other's uid with SO_PEERCRED, so another user's
// process can neither find nor close these windows, nor feed them data.
//
// Only WM_CLOSE and WM_COPYDATA come in from other processes, WM_COPYDATA's
// data copied into this process and neither with a wParam; any other
// message is dropped with a line. A fixed set of threads per window serves
// its connections (a bounded number wait; more are closed).
//
// Names: the in-process FindWindowW of platform/ui/window/window_registry.h finds
// this process's windows by their HWND. The functions here find windows of
// any process of the user and live in namespace orvo::ipc; programs that
// look for another program's window (the device manager for the players, a
// search tool for the device manager) call these. Nothing here knows a
// window of this process: platform/ui/published_window.h publishes one,
// handing its messages to its UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

namespace orvo::ipc {

// A window published by some process of this user.
struct RemoteWindow {
  std::string endpoint;  // its socket
  std::wstring className;
  std::wstring title;
  explicit operator bool() const { return !endpoint.empty(); }
};

// What a published window does with a message from another process: called
// on a thread of the registry, once per message, with WM_CLOSE or
// WM_COPYDATA, wParam 0, and for WM_COPYDATA a COPYDATASTRUCT in lParam
// (valid during the call).
using MessageHandler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

// A publication; withdrawn when destroyed.
class Publication {
 public:
  virtual ~Publication() = default;
};

// Publishes a window whose messages go to `handler`. While `alive` (when
// given) says false, finders are told the window is gone and nothing is
// delivered. Null when the registry folder is not safe to use or the socket
// cannot be made.
std::unique_ptr<Publication> Publish(const std::wstring& className, const std::wstring& title, MessageHandler handler,
                                     std::function<bool()> alive = nullptr);

// Published windows of this user whose class and/or title match (null
// matches any), in no particular order. Sockets of ended processes are
// cleared away. A window whose process took the query but did not answer
// it in time (a stopped process; class and title unknown) is not among
// them; with `silent` it is listed there.
std::vector<RemoteWindow> FindWindows(LPCWSTR className, LPCWSTR windowName,
                                      std::vector<RemoteWindow>* silent = nullptr);
// The first of them, or an empty RemoteWindow.
RemoteWindow FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Sends WM_CLOSE or WM_COPYDATA (lParam a COPYDATASTRUCT*) and waits at most
// `timeoutMs` for the handler's result. Nonzero on success; 0 with
// GetLastError ERROR_TIMEOUT when the window did not answer in time,
// ERROR_INVALID_WINDOW_HANDLE when it is gone, ERROR_INVALID_PARAMETER for
// other messages.
LRESULT SendMessageTimeoutW(const RemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result);

// Leaves WM_CLOSE for a window that does not answer (one `FindWindows`
// listed as silent), without waiting for it: its process reads it when it
// goes on, and the window closes then if its class and/or title match
// (null matches any). Nonzero when the close was left within `timeoutMs`.
LRESULT PostCloseIfMatches(const RemoteWindow& window, LPCWSTR className, LPCWSTR windowName, UINT timeoutMs);

// The registry folder, created when missing; empty when it is not safe (not
// a folder of this user with mode 0700).
std::string RegistryFolder();

// Test seam: the uid a peer must have (-1: this process's own), so tests can
// see that the check is made on both ends.
void ExpectPeerUidForTesting(long uid);

}  // namespace orvo::ipc

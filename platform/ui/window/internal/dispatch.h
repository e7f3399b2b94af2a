// The dispatch path of the UI thread, and what the window widgets tell the
// focus, capture and tracking state (internal to the layer; UI thread).
#pragma once

#include "platform/ui/window/messages.h"

namespace orvo::ui {

// Passes an input or queued message through the PreTranslateMessage chain,
// walked by handle, then to the window procedure. True when a
// PreTranslateMessage consumed it.
bool DispatchInput(const MSG& msg);
// Calls the window procedure of a live window; false (nothing called) when
// the window is gone.
bool CallWindowProcedure(const MSG& msg, LRESULT* result);

// The window that gets the keys Qt delivered to `receiver`: the focus
// window when it is in the same top-level window, else `receiver`.
HWND KeyTarget(HWND receiver);
// Qt moved its keyboard focus to a layer window.
void NoteQtFocus(HWND hwnd);
// A mouse move was delivered to `hwnd` (client point in `point`).
void NoteMouseMove(HWND hwnd, WPARAM flags, LPARAM point);
// The pointer left `hwnd`.
void NoteMouseLeft(HWND hwnd);

}  // namespace orvo::ui

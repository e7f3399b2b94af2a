// How a program ends other than through its own windows (internal to the
// layer; RunApplication uses it).
//
// SIGTERM, SIGINT and SIGHUP become the close path on the UI thread: the
// main window gets WM_ENDSESSION, then every loop of the UI thread ends
// (dialogs, message boxes, the application loop), so the program leaves
// InitInstance the ordinary way and its workers are stopped and waited for.
//
// exit() before the end of the UI loop, on any thread, would destroy the
// statics under running workers and under the UI thread. A handler of
// exit() tells no window, stops every worker, waits for them (bounded; a
// worker that called exit() does not wait for itself) and ends the process
// with exit()'s status without destroying statics. Called on the UI thread
// or a thread AfxBeginThread started, exit() runs that handler before any
// other: their thread-local objects go first, and a guard among them
// registers it right then.
//
// All on the UI thread but the exit() handler, which runs on whichever
// thread called exit().
#pragma once

namespace orvo::ui {

// Installs the signal handlers and the exit() handler; call on the UI
// thread once the QApplication exists.
void BeginProgramEndHandling();
// True once a signal asked the program to close.
bool ProgramClosing();
// The UI loop ended the ordinary way: later signals take their default
// action and exit() is the ordinary end. Call on the UI thread before the
// QApplication goes.
void EndProgramEndHandling();

}  // namespace orvo::ui

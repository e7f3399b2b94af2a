// Whether the display connection broke (internal to the layer; the lost
// display's watch supplies the test, the window core asks it).
//
// Once the server is gone the window system's library can take no further
// request safely: it buffers them without sending until its buffer
// overflows, or finds the break and ends the process. The calls of the core
// that would still make one (a top-level window's caption) leave it out
// from then on, while the program closes. The watch sets its test on the
// UI thread at start-up; any thread may ask (a window's text is read from
// workers too).
#pragma once

namespace orvo::ui {

// The watch's test of the connection: true once it broke.
void SetDisplayConnectionTest(bool (*broken)());
// True once the test said the connection broke; false without a test (no
// display watched).
bool DisplayGone();

}  // namespace orvo::ui

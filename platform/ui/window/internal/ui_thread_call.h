// How the layer hands work to the UI thread from any thread (internal to
// the layer): the posted queue's wake, the sent messages, the presents of
// surfaces drawn by workers, the timers' re-arming.
#pragma once

class QObject;

namespace orvo::ui {

// Queues `call` on Qt's posted-event list of `target`'s thread, which runs
// it later in its event loop. Any thread may call it. The call is a plain
// function and carries no data: what it works on crosses in the caller's
// own structures, under the caller's own lock, so the thread checker sees
// every hand-over of ours. The list itself is Qt's, guarded by Qt's own
// lock (tests/tsan.supp names this function for that reason).
void QueueUiThreadCall(QObject* target, void (*call)());

}  // namespace orvo::ui

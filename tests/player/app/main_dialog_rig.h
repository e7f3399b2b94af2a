// The main dialog run headless inside its real modal loop, with cameras of
// the test's own.
#pragma once

#include <QTimer>
#include <functional>

#include "platform/ui/window/messages.h"
#include "player/app/kpx_cctv_dlg.h"
#include "rigs/test_window.h"

namespace orvo::test {

// Runs the dialog modally; `script` runs inside the modal loop and must end
// the dialog. Returns DoModal's result.
inline INT_PTR RunModal(CKPX_CCTVDlg& dialog, const std::function<void()>& script) {
  QTimer::singleShot(0, script);
  return dialog.DoModal();
}

// Cameras "cam0", "cam1"...; every other one keeps recordings.
inline void AddCameras(CKPX_CCTVDlg& dialog, int count) {
  for (int i = 0; i < count; ++i) {
    CString fields[kCameraFieldCount];
    fields[0].Format(L"cam%d", i);
    fields[17] = i % 2 ? L"false" : L"true";  // PlaybackSupport
    dialog.AppendCamera(fields, L"true");
  }
}

// Inside a script the queued messages are taken and dispatched here.
inline bool DeliverUntil(const std::function<bool()>& done) {
  return PumpUntil([&] {
    for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);
    return done();
  });
}

}  // namespace orvo::test

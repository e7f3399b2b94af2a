// A camera cell with its H.264 live view, and a fake camera showing red
// pictures to it: the set-up of the view's tests.
#pragma once

#include <QImage>
#include <chrono>
#include <future>
#include <memory>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "peers/h264_record_stream.h"
#include "platform/ui/window/messages.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "tests/player/liveview/full_view_probe.h"
#include "tests/player/liveview/live_stream_rig.h"

namespace orvo::test {

// The operator drags with the left button from `from` to `to` over `view`.
inline void DragMouse(HWND view, POINT from, POINT to) {
  ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  ::SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  ::SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// A stream handler that sends `first`, then `second` once the test lets
// it go, and holds the connection (a second picture comes when the test
// has seen the first).
struct TwoPartStream {
  std::promise<void> go;
  std::shared_future<void> released = go.get_future().share();
  FakeHttpCamera::Handler Handler(std::string first, std::string second) {
    return [first = std::move(first), second = std::move(second), released = released](const HttpExchange&,
                                                                                       PeerConnection& connection) {
      if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n") ||
          !connection.Send(first))
        return;
      while (!connection.Stopping())
        if (released.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) {
          if (!connection.Send(second)) return;
          break;
        }
      connection.WaitForClientClose();
    };
  }
};

// A camera cell with its H.264 view, as the cell sets it up.
struct ViewRig {
  TestWindow cell;
  std::unique_ptr<FullViewProbe<CLiveviewWnd2>> view = std::make_unique<FullViewProbe<CLiveviewWnd2>>();
  CameraRecord camera;

  ViewRig(int httpPort, int rtspPort, const char* password = "pw") {
    camera.Name = L"Gate";
    camera.UserId = L"admin";
    camera.Password = CString(password);
    CString port, rtsp;
    port.Format(L"%d", httpPort);
    rtsp.Format(L"%d", rtspPort);
    view->SetConnection(L"127.0.0.1", port, rtsp, 1, 0x0D, camera, L"http", L"", 0);
  }
  void UseRelay(const FakeRelayServer& relay) {
    camera.UseStreamingServer = L"true";
    camera.RelayEnabled = L"true";
    camera.StreamingServerIP = L"127.0.0.1";
    camera.StreamingServerPort.Format(L"%d", relay.port());
    camera.MacAddress = L"00:11:22:33:44:55";
    view->SetConnection(L"127.0.0.1", L"1", L"1", 1, 0x0D, camera, L"http", L"127.0.0.1", relay.port());
  }
  // The view's window, set up as the cell does, not yet playing.
  void Create(const char* profile = "primary") {
    view->SetCameraName(L"Gate");
    view->CreateEx(0, L"LiveviewWnd2", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &cell, 106);
    view->SetCredentials(camera.UserId, camera.Password);
    view->SetProfile(CString(profile));
  }
  void Play(const char* profile = "primary") {
    Create(profile);
    view->Play();
  }
  HWND hwnd() const { return view->GetSafeHwnd(); }
  QImage Surface() const {
    auto surface = orvo::ui::SurfaceOf(hwnd());
    std::lock_guard lock(surface->lock());
    return surface->image().copy();
  }
  bool ShowsRed() {
    return PumpUntil([&] { return view->Renderer() && NearRed(Surface().pixel(50, 50)); });
  }
  int EndedToCell(WPARAM wParam, LPARAM lParam) const {
    int n = 0;
    for (const ReceivedMessage& m : cell.received())
      n += m.message == WM_STREAM_ENDED && m.wParam == wParam && m.lParam == lParam;
    return n;
  }
  void Destroy() {
    view->DestroyWindow();
    view.reset();
  }
};

// A camera that sends five red pictures (or the given stream records) and
// holds the connection, and a view playing it.
struct ShowingRed {
  FakeHttpCamera camera;
  std::unique_ptr<ViewRig> rig;
  explicit ShowingRed(const char* profile = "primary", std::string records = LiveRecords(RedPictures(5))) {
    camera.Serve(kH264StreamPath,
                 RecordStreamHandler(std::move(records), {.ending = RecordStreamOptions::Ending::Hold}));
    rig = std::make_unique<ViewRig>(camera.port(), 1);
    rig->Play(profile);
  }
};

}  // namespace orvo::test

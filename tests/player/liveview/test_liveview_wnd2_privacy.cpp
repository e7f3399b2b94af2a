// The privacy-mask editor on a playing H.264 view: the camera's zones shown
// over the picture, new zones drawn with the left button through the view's
// own messages (and a press routed by the window system through a zone),
// selection frames painted over the live picture, zones deleted with the
// right button after a question.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <vector>

#include "peers/iva_event_stream.h"
#include "platform/ui/window/messages.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"
#include "tests/player/liveview/rect_edges.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace orvo::test;

// A camera with one privacy zone (10,10)-(40,30) and a view editing its
// privacy masks, showing red.
struct EditingView {
  FakeHttpCamera camera;
  std::unique_ptr<ViewRig> rig;
  EditingView() {
    camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(5)),
                                                      {.ending = RecordStreamOptions::Ending::Hold}));
    camera.Answer(kPrivacyMaskTarget,
                  HttpAnswer::Ok("pm_m0_xpos_t=10\npm_m0_ypos_t=10\npm_m0_width_t=30\npm_m0_height_t=20\n"));
    rig = std::make_unique<ViewRig>(camera.port(), 1);
    rig->cell.MoveWindow(0, 0, 100, 100);
    rig->cell.ShowWindow(SW_SHOW);
    rig->view->SetPrivacyMaskEdit(1);
    rig->Play();
  }
  ~EditingView() { rig->Destroy(); }
  HWND hwnd() const { return rig->hwnd(); }
  void Drag(POINT from, POINT to, UINT flags = MK_LBUTTON) {
    ::SendMessageW(hwnd(), WM_LBUTTONDOWN, flags, MAKELPARAM(from.x, from.y));
    ::SendMessageW(hwnd(), WM_MOUSEMOVE, flags, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    ::SendMessageW(hwnd(), WM_MOUSEMOVE, flags, MAKELPARAM(to.x, to.y));
    ::SendMessageW(hwnd(), WM_LBUTTONUP, flags & ~MK_LBUTTON, MAKELPARAM(to.x, to.y));
  }
  std::vector<std::array<long, 4>> Zones() const {
    std::vector<std::array<long, 4>> zones;
    for (const CRect& zone : rig->view->PrivacyZones()) zones.push_back(Edges(zone));
    return zones;
  }
  // The view as the screen shows it, the zones' windows included.
  QImage Screen() const { return rig->view->widget()->grab().toImage(); }
};

bool Red(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool Black(QRgb p) { return qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30; }

TEST(LiveviewWnd2Privacy, RubberBandsDrawnOnTheViewMakeAtMostThreeZones) {
  EditingView editing;
  ViewRig& rig = *editing.rig;
  ASSERT_TRUE(PumpUntil([&] { return rig.view->PrivacyZones().size() == 1; }));
  ASSERT_TRUE(rig.ShowsRed());
  using Zone = std::array<long, 4>;

  // Drawn down-right and up-left; a click without a drag makes none.
  editing.Drag({55, 55}, {75, 70});
  editing.Drag({30, 90}, {10, 60});
  editing.Drag({90, 20}, {90, 20});
  EXPECT_EQ(editing.Zones(), (std::vector<Zone>{{10, 10, 40, 30}, {55, 55, 75, 70}, {10, 60, 30, 90}}));
  // A fourth band leaves three zones.
  editing.Drag({80, 5}, {95, 40});
  EXPECT_EQ(editing.Zones().size(), 3u);
  EXPECT_EQ(rig.view->GetPrivacyMaskText(), CString(L"10,10,30,20;55,55,20,15;10,60,20,30;"));
  EXPECT_EQ(rig.view->ZoomState(), 0) << "editing masks zooms nothing";
  EXPECT_EQ(rig.view->Renderer()->OverlaySnapshot().zoomRect[0], -1);
  // The cell still hears of the button.
  EXPECT_GE(rig.cell.Count(WM_VIEW_LBUTTONDOWN), 4);

  // A press inside a zone, as the window system routes it through the
  // zone's window, selects that zone and moves it by the drag.
  QWindow* window = rig.cell.widget()->window()->windowHandle();
  ASSERT_TRUE(window);
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &event);
  };
  send(QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
  send(QEvent::MouseMove, QPointF(25, 22), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPointF(25, 22), Qt::NoButton);
  EXPECT_EQ(editing.Zones()[0], (Zone{15, 12, 45, 32}));
  ASSERT_EQ(rig.view->PrivacyMaskTracker().Selection().size(), 1u);
  EXPECT_EQ(rig.view->PrivacyMaskTracker().Selection()[0], rig.view->PrivacyMaskTracker().GetZone(0));

  // Over the live picture: zones black, the selected one framed with its
  // handles, the others without; redrawn after every picture.
  QImage screen;
  EXPECT_TRUE(PumpUntil([&] {
    screen = editing.Screen();
    return Black(screen.pixel(12, 9)) && Black(screen.pixel(30, 11)) && Black(screen.pixel(47, 34)) &&
           Black(screen.pixel(65, 62)) && Red(screen.pixel(65, 53)) && Red(screen.pixel(50, 50));
  }));
  std::filesystem::create_directories(ORVO_TEST_OUTPUT_DIR);
  screen.save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/h264-privacy-zones.png"));

  // A new picture covers the handles; the view draws them again after it.
  rig.view->Renderer()->ShowLastFrame();
  ASSERT_TRUE(Red(rig.Surface().pixel(47, 34)));
  ::PostMessageW(editing.hwnd(), WM_FRAME_RENDERED, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return Black(rig.Surface().pixel(47, 34)); }));
}

TEST(LiveviewWnd2Privacy, RightButtonDeletesTheZoneUnderItAfterAskingOnce) {
  EditingView editing;
  ViewRig& rig = *editing.rig;
  ASSERT_TRUE(PumpUntil([&] { return rig.view->PrivacyZones().size() == 1; }));
  editing.Drag({55, 55}, {75, 70});
  ASSERT_EQ(editing.Zones().size(), 2u);
  for (const int answer : {IDNO, IDYES}) {
    MessageBoxRecorder boxes(answer);
    ::SendMessageW(editing.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(60, 60));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, L"Do you really want to delete this privacy mask zone?");
  }
  EXPECT_EQ(editing.Zones(), (std::vector<std::array<long, 4>>{{10, 10, 40, 30}}));
  // Nowhere near a zone: no question.
  MessageBoxRecorder none(IDYES);
  ::SendMessageW(editing.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(90, 90));
  EXPECT_TRUE(none.calls().empty());
  EXPECT_EQ(editing.Zones().size(), 1u);
}

}  // namespace

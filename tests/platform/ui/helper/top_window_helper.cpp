// A program that shows its main window (600x440 at the screen's corner,
// the rest of the screen left bare) and, inside it, one more top-level
// window of the kind named by its argument: "window" (a window of the
// layer, as dialogs are made), "message box", "menu" (a popup menu) or
// "tooltip" (the layer's tooltip of the main window). It says "ready <X window id of that window>" once the
// window is shown, and runs until a signal ends it.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/app.h"
#include "platform/ui/controls/tooltip_control.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/window_registry.h"

namespace {

// The X window it has now (Qt may have made it again as it showed it).
void SayReady(QWidget* widget) {
  QWindow* window = widget ? widget->windowHandle() : nullptr;
  std::printf("ready %llu\n", window ? static_cast<unsigned long long>(window->winId()) : 0ULL);
  std::fflush(stdout);
}

// Paints bands of colour, so that its picture is neither black nor plain.
class BandedWindow : public CWnd {
 public:
  explicit BandedWindow(COLORREF base) : base_(base) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    constexpr int kBand = 20;
    for (int y = 0; y < client.bottom; y += kBand) {
      const BYTE shade = static_cast<BYTE>((y / kBand % 2) * 60);
      dc.FillSolidRect(0, y, client.right, kBand,
                       RGB(GetRValue(base_) ^ shade, GetGValue(base_) ^ shade, GetBValue(base_)));
    }
    return 0;
  }

 private:
  COLORREF base_;
};

void RunUntilEnded() {
  QEventLoop loop;
  loop.exec();
}

void ShowWindowOver(CWnd& main) {
  // Owned by the main window, placed as the player's export dialog.
  BandedWindow dialog(RGB(200, 170, 60));
  dialog.CreateEx(0, L"#32770", L"Export", WS_POPUP | WS_CAPTION, RECT{170, 95, 470, 385}, &main, 0);
  dialog.ShowWindow(SW_SHOW);
  SayReady(dialog.widget());
  RunUntilEnded();
  dialog.DestroyWindow();
}

void ShowMessageBoxOver(CWnd& main) {
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) SayReady(w);
    }
  });
  MessageBoxW(main.GetSafeHwnd(), L"Sign out of the account?", L"Device manager", MB_YESNO | MB_ICONQUESTION);
}

void ShowMenuOver(CWnd& main) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1, L"Auxiliary output 1 on");
  menu.AppendMenu(MF_STRING, 2, L"Auxiliary output 1 off");
  QTimer::singleShot(0, [] { SayReady(QApplication::activePopupWidget()); });
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 200, 150, &main);
}

// Qt's plugin makes a tooltip's X window again as it shows it.
void ShowToolTipOver(CWnd& main) {
  CToolTipCtrl tip;
  tip.Create(&main);
  tip.AddTool(&main, L"Auxiliary output");
  tip.Activate(TRUE);
  // A move over the main window, as the window and its tooltip learn of it
  // (far from the new server's pointer, in the screen's middle, so that the
  // tip does not come up under that pointer and so leave the main window).
  const QPointF point(100, 100);
  QMouseEvent move(QEvent::MouseMove, point, main.widget()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(main.widget(), &move);
  MSG relayed{main.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 100)};
  tip.RelayEvent(&relayed);
  QTimer shown;
  QObject::connect(&shown, &QTimer::timeout, [&] {
    if (!tip.IsTipShown()) return;
    shown.stop();
    SayReady(tip.widget());
  });
  shown.start(10);
  RunUntilEnded();
  tip.DestroyWindow();
}

class TopWindowApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    const std::string kind = CStringA(CString(m_lpCmdLine)).GetString();
    BandedWindow main(RGB(90, 120, 160));
    main.CreateEx(0, L"OrvoTopWindowHelper", L"Main", WS_POPUP, RECT{0, 0, 600, 440}, nullptr, 0);
    main.ShowWindow(SW_SHOW);
    m_pMainWnd = &main;
    if (kind == "message box") {
      ShowMessageBoxOver(main);
    } else if (kind == "menu") {
      ShowMenuOver(main);
    } else if (kind == "tooltip") {
      // Kept on top once shown, as the player's full-screen layout is: Qt
      // makes its X window again too.
      main.SetTopMost(TRUE);
      ShowToolTipOver(main);
    } else {
      ShowWindowOver(main);
    }
    m_pMainWnd = nullptr;
    main.DestroyWindow();
    return FALSE;
  }
};

TopWindowApp theApp;

}  // namespace

int main(int argc, char** argv) { return orvo::ui::RunApplication(argc, argv); }

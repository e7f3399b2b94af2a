#include "player/resources/player_resources.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/ui/dialog.h"
#include "platform/ui/program_resources.h"
#include "player/resources/player_bitmaps.h"
#include "player/resources/player_menus.h"
#include "player/resources/resource.h"

namespace {

constexpr OrvoStringEntry kPlayerStrings[] = {
    {IDS_SNAPSHOT_FOLDER, L"Orvo Player - Snapshots"},
    {IDS_RECORD_FOLDER, L"Orvo Player - Records"},
    {IDS_SETTINGS_PATH_FORMAT, L"%s/EnvInfo.ini"},
    {IDS_SOCKETS_FAILED, L"Cannot initialize Windows socket."},
    {IDS_PRODUCT_NAME, L"Orvo Player"},
    {IDS_TIMELINE_HOUR, L"%02d"},
    {IDS_TIMELINE_HOUR_MINUTE, L"%02d:%02d"},
};
constexpr OrvoStringTable kPlayerStringTable{kPlayerStrings, sizeof(kPlayerStrings) / sizeof(kPlayerStrings[0])};

// The main window: a pop-up without caption or border, in the task bar,
// registered under the class the device manager looks for. Its design size
// is replaced by 1000 x 600 pixels at start. The pages are children of it.
const orvo::ui::DialogTemplate kDialogs[] = {
    {IDD_KPX_CCTV_DIALOG, WS_POPUP, WS_EX_APPWINDOW, L"KPX_CCTV", nullptr, L"MS Shell Dlg", 9, 0, 0, 396, 262},
    // The tile layout and its camera cells: bare children, no caption or
    // border, so the client area is the whole window.
    {IDD_SITE_DIALOG, WS_CHILD, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 186, 114},
    {IDD_LAYOUT_DIALOG, WS_CHILD, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 533, 300},
    {IDD_LIVEVIEW_DIALOG, WS_CHILD, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 571, 343},
    {IDD_PLAYBACK_DIALOG, WS_CHILD, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 571, 343},
    // The sign-in dialog the player opens nowhere.
    {IDD_AUTHENTICATION_DIALOG, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, nullptr, L"Login", L"MS Shell Dlg", 9, 0, 0,
     186, 80},
    // The playback page's export dialog: a bare pop-up sized to its picture.
    {IDD_MAKE_AVI_DIALOG, WS_POPUP, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 200, 200},
    // The full-screen host: a bare pop-up; it sizes itself to its area.
    {IDD_FULL_DIALOG, WS_POPUP | WS_VISIBLE, 0, nullptr, nullptr, L"MS Shell Dlg", 9, 0, 0, 320, 200},
};

// The program icon: a camera lens in the product's blue.
QImage DrawProgramIcon() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(24, 92, 168));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  p.setBrush(QColor(235, 240, 248));
  p.drawEllipse(QPointF(16, 16), 10, 10);
  p.setBrush(QColor(20, 30, 45));
  p.drawEllipse(QPointF(16, 16), 6, 6);
  p.setBrush(QColor(120, 190, 255));
  p.drawEllipse(QPointF(14, 14), 2, 2);
  return image;
}

const orvo::ui::ImageResource kIcons[] = {
    {IDR_MAINFRAME, &DrawProgramIcon},
};

}  // namespace

HINSTANCE RegisterPlayerResources() {
  static const orvo::platform::ProgramResources resources = [] {
    std::size_t bitmapCount = 0;
    const orvo::ui::ImageResource* bitmaps = PlayerBitmaps(&bitmapCount);
    std::size_t menuCount = 0;
    const orvo::ui::MenuTemplate* menus = PlayerMenus(&menuCount);
    return orvo::platform::ProgramResources{kDialogs, std::size(kDialogs), kIcons, std::size(kIcons), bitmaps,
                                            bitmapCount, menus, menuCount};
  }();
  return orvo::platform::RegisterProgramModule(&kPlayerStringTable, &resources);
}

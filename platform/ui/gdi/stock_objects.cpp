#include "platform/ui/gdi/stock_objects.h"

namespace orvo::gdi {
namespace {

struct Stock {
  CPen blackPen{PS_SOLID, 1, RGB(0, 0, 0)};
  CPen whitePen{PS_SOLID, 1, RGB(255, 255, 255)};
  CPen nullPen{PS_NULL, 1, 0};
  CBrush whiteBrush{RGB(255, 255, 255)};
  CBrush blackBrush{RGB(0, 0, 0)};
  CBrush nullBrush;
  CFont guiFont;
  Stock() {
    nullBrush.CreateNullBrush();
    guiFont.CreatePointFont(80, L"MS Shell Dlg");
  }
};

}  // namespace

CGdiObject* StockObject(int index) {
  // Never destroyed: every DC selects them, and a DC may still be drawing
  // on some thread while the process ends.
  static Stock* const stock = new Stock;
  switch (index) {
    case WHITE_BRUSH: return &stock->whiteBrush;
    case BLACK_BRUSH: return &stock->blackBrush;
    case NULL_BRUSH: return &stock->nullBrush;
    case WHITE_PEN: return &stock->whitePen;
    case BLACK_PEN: return &stock->blackPen;
    case NULL_PEN: return &stock->nullPen;
    case DEFAULT_GUI_FONT: return &stock->guiFont;
    default: return nullptr;
  }
}

}  // namespace orvo::gdi

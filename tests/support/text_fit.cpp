#include "tests/support/text_fit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <string>

#include "platform/base/textconv.h"
#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/control_paint.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/window/window_registry.h"

namespace orvo::test {
namespace {

// QLineEdit keeps 2 pixels free on either side of its text.
constexpr int kLineEditMargins = 4;
// The layer's button face lies 1 pixel inside its edge; a check box's
// label starts right of the 13-pixel box and a gap of 5; a group box's
// label sits 8 pixels in from either side, on a 16-pixel line.
constexpr int kButtonEdges = 2;
constexpr int kCheckLabelLeft = 13 + 5;
constexpr int kGroupLabelInsets = 16;
constexpr int kGroupLabelHeight = 16;

struct Layout {
  const wchar_t* kind;
  CSize room;
  UINT format;  // DrawText's format, DT_WORDBREAK where the control wraps
};

CString TitleOf(CWnd* window) {
  CString text;
  window->GetWindowText(text);
  return text;
}

// Measures `text` as DrawText lays it out in `font` (null: a DC's own).
CSize Measure(HFONT font, const CString& text, const Layout& layout) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont copy;
  orvo::ui::CopyFontFromHandle(font, copy);
  if (font) dc.SelectObject(&copy);
  CRect box(0, 0, layout.room.cx, layout.room.cy);
  dc.DrawText(text, &box, layout.format | DT_CALCRECT | DT_NOPREFIX);
  return CSize(box.Width(), box.Height());
}

std::wstring FaceOf(HFONT font) {
  return font ? font->font.family().toStdWString() : orvo::gdi::DefaultDcFont().family().toStdWString();
}

// How a GDI-drawn control lays its text out; false for one that shows none.
bool LayoutOf(CWnd* window, const CRect& client, Layout* layout) {
  const DWORD style = window->GetStyle();
  if (dynamic_cast<CCheckButton*>(window)) {
    if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
      *layout = {L"group box", CSize(client.Width() - kGroupLabelInsets, kGroupLabelHeight), DT_SINGLELINE};
    } else if (style & BS_PUSHLIKE) {
      *layout = {L"push-like button", CSize(client.Width() - kButtonEdges, client.Height() - kButtonEdges),
                 DT_SINGLELINE};
    } else {
      *layout = {L"check box", CSize(client.Width() - kCheckLabelLeft, client.Height()), DT_SINGLELINE};
    }
    return true;
  }
  if (auto* button = dynamic_cast<CButton*>(window)) {
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW || button->GetBitmap()) return false;
    *layout = {L"button", CSize(client.Width() - kButtonEdges, client.Height() - kButtonEdges),
               (style & BS_MULTILINE) ? UINT{DT_WORDBREAK} : UINT{DT_SINGLELINE}};
    return true;
  }
  if (dynamic_cast<CTextStatic*>(window)) {
    if ((style & SS_TYPEMASK) == SS_BITMAP) return false;
    *layout = {L"static", CSize(client.Width(), client.Height()), DT_WORDBREAK};
    return true;
  }
  return false;
}

void Check(HWND hwnd, TextFitReport* report) {
  CWnd* window = CWnd::FromHandle(hwnd);
  if (!window || !(window->GetStyle() & WS_VISIBLE)) return;
  CRect client;
  window->GetClientRect(&client);
  const auto font = reinterpret_cast<HFONT>(window->SendMessage(WM_GETFONT));
  TextMisfit seen;
  seen.id = window->GetDlgCtrlID();
  if (auto* edit = dynamic_cast<CEdit*>(window)) {
    QLineEdit* line = edit->lineEdit();
    if (!line) return;
    // What the field shows (a password's dots, or the hint of an empty
    // field), in the field's own font.
    const QString shown = line->text().isEmpty() ? line->placeholderText() : line->displayText();
    if (shown.isEmpty()) return;
    const QFontMetrics metrics(line->font());
    seen.kind = L"edit";
    seen.text = shown.toStdWString();
    seen.face = line->font().family().toStdWString();
    // Across only: a field's row is as high as its dialog made it, and the
    // desktop clips a descender below it just the same.
    seen.needed = {metrics.horizontalAdvance(shown), 0};
    seen.room = {client.Width() - kLineEditMargins, client.Height()};
  } else {
    Layout layout{};
    const CString text = TitleOf(window);
    if (text.IsEmpty() || !LayoutOf(window, client, &layout)) return;
    const CSize needed = Measure(font, text, layout);
    seen.kind = layout.kind;
    seen.text = text.GetString();
    seen.face = FaceOf(font);
    seen.needed = {needed.cx, needed.cy};
    seen.room = {layout.room.cx, layout.room.cy};
  }
  ++report->measured;
  if (seen.needed.cx > seen.room.cx || seen.needed.cy > seen.room.cy) report->misfits.push_back(seen);
}

void Walk(HWND parent, TextFitReport* report) {
  for (HWND child : orvo::ui::ChildrenOf(parent)) {
    Check(child, report);
    Walk(child, report);
  }
}

}  // namespace

TextFitReport CheckTextsFit(HWND root) {
  TextFitReport report;
  Walk(root, &report);
  return report;
}

std::string TextFitReport::Describe() const {
  std::string out;
  for (const TextMisfit& m : misfits) {
    out += orvo::platform::WideToNarrow(m.kind) + " " + std::to_string(m.id) + " \"" +
           orvo::platform::WideToNarrow(m.text) + "\" in " + orvo::platform::WideToNarrow(m.face) + " needs " +
           std::to_string(m.needed.cx) + "x" + std::to_string(m.needed.cy) + ", has " + std::to_string(m.room.cx) +
           "x" + std::to_string(m.room.cy) + "\n";
  }
  return out;
}

}  // namespace orvo::test

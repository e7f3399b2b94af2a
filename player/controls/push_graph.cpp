/*
 * Draws the timeline window: the values held in each PushGraphLine, drawn as a line or as bars
 * over an optional background bitmap, plus a cursor. Everything is painted into an off-screen
 * bitmap and copied to the window in one step. Values enter through PushValue into the newest line
 * with id 0. Each paint trims a line's history to what fits across the client width, and that
 * limit is worked out again after a resize or an interval change. Mouse handlers snap the cursor
 * to grid cells, keep the tooltip text in step with the pointer, and report press, release and
 * double-click to the parent.
 */
#include "player/controls/push_graph.h"

#include <algorithm>

#include "platform/base/resources.h"
#include "platform/ui/app.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/window_class.h"

namespace {

constexpr UINT kDayFormatString = 213;   // "%02d": the hour
constexpr UINT kHourFormatString = 214;  // "%02d:%02d": minutes and seconds

// Loads a string-table entry into a 256-character buffer; an unknown id gives an empty string,
// which then formats to an empty tooltip.
CString ProgramString(UINT id) {
  wchar_t buffer[256];
  const int n = LoadStringW(AfxGetInstanceHandle(), id, buffer, static_cast<int>(std::size(buffer)));
  return n > 0 ? CString(buffer) : CString();
}

// The labels' and captions' face: "Arial" of `height` pixels.
void CreateArial(CFont& font, int height, int weight) {
  font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

}  // namespace

void RegisterPushGraphClass() {
  WNDCLASSW info;
  info.style = 0;
  info.hInstance = AfxGetInstanceHandle();
  info.lpszClassName = L"C2DPushGraph";
  AfxRegisterClass(&info);
}

BEGIN_MESSAGE_MAP(C2DPushGraph, CWnd)
  ON_MESSAGE(WM_PAINT, &C2DPushGraph::OnPaintMessage)
  ON_MESSAGE(WM_ERASEBKGND, &C2DPushGraph::OnEraseBkgnd)
  ON_MESSAGE(WM_LBUTTONDOWN, &C2DPushGraph::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &C2DPushGraph::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &C2DPushGraph::OnLButtonUp)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &C2DPushGraph::OnLButtonDblClk)
  ON_MESSAGE(WM_SIZE, &C2DPushGraph::OnSizeMessage)
  ON_MESSAGE(WM_SIZING, &C2DPushGraph::OnSizing)
END_MESSAGE_MAP()

C2DPushGraph::C2DPushGraph() = default;

C2DPushGraph::~C2DPushGraph() {
  m_ToolTip.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

// Takes the placeholder's rectangle, styles and control id so that the graph replaces it in the
// dialog. Returns false when the parent or the placeholder is missing, or when creation fails; a
// tooltip that cannot be made leaves the graph working without one.
bool C2DPushGraph::CreateGraph(CWnd* parent, UINT placeholderId) {
  CWnd* placeholder = parent ? parent->GetDlgItem(static_cast<int>(placeholderId)) : nullptr;
  if (!placeholder) return false;
  const CRect rect = orvo::ui::RectInParent(placeholder);
  const DWORD style = placeholder->GetStyle() | WS_CHILD | WS_VISIBLE;
  // The default child-window class: it takes double-clicks.
  if (!CreateEx(placeholder->GetExStyle(), nullptr, nullptr, style, rect, parent, placeholderId)) return false;
  // Destroyed only after the graph exists, so a failed creation leaves the placeholder in place.
  placeholder->DestroyWindow();
  if (m_ToolTip.Create(this, 0)) {
    m_ToolTip.AddTool(this, m_strToolTip.GetString());
    m_ToolTip.Activate(TRUE);
  }
  return true;
}

// Every new line has id 0, so PushValue, SetBarMode and ClearLine act on the line added last.
bool C2DPushGraph::AddGraphLine() {
  m_aLines.push_back(std::make_unique<PushGraphLine>());
  return true;
}

PushGraphLine* C2DPushGraph::FindLine(int id) {
  // Searches from the back, so among lines that share an id the newest one wins.
  for (auto it = m_aLines.rbegin(); it != m_aLines.rend(); ++it) {
    if ((*it)->nLineID == id) return it->get();
  }
  return nullptr;
}

void C2DPushGraph::RemoveGraphLine(int id) {
  std::erase_if(m_aLines, [id](const auto& line) { return line->nLineID == id; });
}

bool C2DPushGraph::SetLineColor(int id, COLORREF color) {
  PushGraphLine* line = FindLine(id);
  if (!line) return false;
  line->crLine = color;
  return true;
}

COLORREF C2DPushGraph::GetLineColor(int id) {
  PushGraphLine* line = FindLine(id);
  return line ? line->crLine : 0;
}

bool C2DPushGraph::PushValue(int value) {
  PushGraphLine* line = FindLine(0);
  if (!line) return false;
  // Clamps to the peek range and stores the value relative to the minimum: with a range of 0..100,
  // 150 is stored as 100 and -5 as 0.
  value = std::max(m_nMinCoords, std::min(value, m_nMaxCoords));
  line->aMagnitudes.push_back(value + m_nPeekOffset - m_nMinCoords);
  return true;
}

void C2DPushGraph::Refresh() {
  Invalidate(TRUE);
  UpdateWindow();
}

void C2DPushGraph::SetBarMode() {
  if (PushGraphLine* line = FindLine(0)) line->bBarMode = true;
}

void C2DPushGraph::ClearLine() {
  if (PushGraphLine* line = FindLine(0)) std::vector<int>().swap(line->aMagnitudes);
}

void C2DPushGraph::LoadBackgroundBitmap(UINT bitmapId) {
  m_bmBackground.DeleteObject();
  m_bmInfo = BITMAP{};
  if (m_bmBackground.LoadBitmap(bitmapId)) m_bmBackground.GetBitmap(&m_bmInfo);
}

int C2DPushGraph::ClientWidth() const {
  CRect client;
  GetClientRect(&client);
  return client.Width();
}

LRESULT C2DPushGraph::OnPaintMessage(WPARAM, LPARAM) {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC buffer;
  buffer.CreateCompatibleDC(&dc);
  CBitmap picture;
  // A zero-sized client area still gets a one-pixel bitmap, so the memory DC has something
  // selected.
  picture.CreateCompatibleBitmap(&dc, std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1));
  CBitmap* old = buffer.SelectObject(&picture);
  if (m_bmBackground.GetSafeHandle()) {
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* previous = source.SelectObject(&m_bmBackground);
    // The background is copied at its own size, not stretched to fit the client area.
    buffer.BitBlt(0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(previous);
  }
  buffer.SetBkMode(TRANSPARENT);
  DrawLines(&buffer, client);
  if (m_bClickable) DrawCursor(&buffer, client);
  // The finished picture reaches the window in one copy, and OnEraseBkgnd erases nothing, so the
  // window never shows a half-drawn frame.
  dc.BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
  buffer.SelectObject(old);
  // The clipping styles added while the user resized the window go again;
  // no window of this layer is resized by its border, so nothing adds them.
  m_bRestoreClipping = 0;
  return 0;
}

void C2DPushGraph::DrawLines(CDC* dc, const CRect& rect) {
  const int width = rect.Width();
  const int height = rect.Height();
  const int interval = std::max<int>(m_usLineInterval, 1);
  // How many values fit across, plus a margin: a width of 300 at interval 2 gives 150 + 2 = 152,
  // and the trim below then keeps at most 151 values.
  if (m_nMoveOffset == -1) m_nMoveOffset = std::max(width / interval + (width % interval ? 1 : 0) + 2, 1);
  size_t n = 0;
  for (const auto& line : m_aLines) n = std::max(n, line->aMagnitudes.size());
  if (m_aLines.empty() || n == 0) return;
  // A range without extent draws as if it were one unit high.
  const int range = std::max(m_nMaxCoords - m_nMinCoords, 1);
  for (const auto& linePtr : m_aLines) {
    PushGraphLine* line = linePtr.get();
    std::vector<int>& v = line->aMagnitudes;
    // Each line is padded to the longest line's length by repeating its last value (an empty line
    // starts from m_nMinCoords), then its oldest values are dropped until fewer than m_nMoveOffset
    // remain.
    if (v.empty()) v.push_back(m_nMinCoords);
    while (v.size() < n) v.push_back(v.back());
    while (static_cast<int>(v.size()) >= m_nMoveOffset) v.erase(v.begin());
    if (v.empty()) return;
    CPen pen(PS_SOLID, 1, line->crLine);
    CPen* oldPen = dc->SelectObject(&pen);
    if (!line->bBarMode) {
      // y is measured down from the top: with a height of 100 and a range of 100, a value of 25
      // lands at y 75; when there is only one value, the line starts from the bottom edge.
      dc->MoveTo(rect.left, n == 1 ? height : height - height * v[0] / range);
      for (size_t j = 0; j < v.size(); ++j)
        dc->LineTo(rect.left + static_cast<int>(j) * interval, height - height * v[j] / range);
    } else {
      const size_t count = v.size();
      for (size_t j = 0; j < count; ++j) {
        // Each bar is one interval wide. It fills from row 1 to the bottom when its value is above
        // zero; otherwise its top equals its bottom and it is empty.
        CRect bar(rect.left + static_cast<int>(j) * interval, 0, 0, height - 1);
        bar.right = bar.left + interval;
        bar.top = v[j] > 0 ? 1 : bar.bottom;
        // On the hour graph a single empty slot between two recorded ones
        // shows as recorded.
        if (!m_bDayGraph && v[j] <= 0 && j > 0 && j + 1 < count && v[j - 1] > 0 && v[j + 1] > 0) {
          // The copied value is written into the stored history, so the slot stays filled on later
          // paints.
          v[j] = v[j - 1];
          bar.top = 1;
        }
        // The line's colour is overwritten for each bar: a value of exactly 100 takes the full-bar
        // colour, and any other value takes the normal bar colour.
        line->crLine = v[j] == 100 ? m_crFullBar : m_crBar;
        FillBar(dc, bar, line);
      }
    }
    dc->SelectObject(oldPen);
  }
}

void C2DPushGraph::FillBar(CDC* dc, const CRect& bar, PushGraphLine* line) {
  if (bar.bottom > bar.top) dc->FillSolidRect(&bar, line->crLine);
}

void C2DPushGraph::DrawCursor(CDC* dc, const CRect& rect) {
  CPen pen(PS_SOLID, 1, m_crCursor);
  CPen* old = dc->SelectObject(&pen);
  const int x = m_nCursorX;
  // The day graph marks a whole grid cell with a box m_nGridSize wide; the hour graph uses a
  // single vertical line at the cursor.
  if (m_bDayGraph) {
    const int w = m_nGridSize;
    dc->MoveTo(x, rect.top);
    dc->LineTo(x + w, rect.top);
    dc->MoveTo(x + w - 1, rect.top);
    dc->LineTo(x + w - 1, rect.bottom);
    dc->MoveTo(x, rect.bottom - 1);
    dc->LineTo(x + w, rect.bottom - 1);
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom);
  } else {
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom);
  }
  dc->SelectObject(old);
}

void C2DPushGraph::DrawGrid(CDC* dc, const CRect& rect) {
  CPen pen(PS_SOLID, 1, m_crGrid);
  CPen* old = dc->SelectObject(&pen);
  // Horizontal lines are drawn every cell on the day graph and every twelve cells on the hour
  // graph, counted up from the bottom; with a 15-pixel cell, the hour graph's lines are 180 pixels
  // apart.
  const int step = std::max(m_bDayGraph ? m_nGridSize : m_nGridSize * 12, 1);
  for (int y = rect.bottom - step; y >= rect.top; y -= step) {
    dc->MoveTo(rect.left, y);
    dc->LineTo(rect.right, y);
  }
  dc->MoveTo(m_nGridX, rect.top);
  dc->LineTo(m_nGridX, rect.bottom);
  dc->SelectObject(old);
}

void C2DPushGraph::DrawAxisLabels(CDC* dc, const CRect& rect) {
  CFont font;
  CreateArial(font, 13, FW_NORMAL);
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(m_crText);
  const int step = m_bDayGraph ? 1 : 2;
  int label = 0;
  // One label per 13-pixel row from the top, counting 00, 01, 02 on the day graph and 00, 02, 04
  // on the hour graph, as long as a full row still fits.
  for (int y = rect.top; y + 13 <= rect.bottom; y += 13, label += step) {
    CString text;
    text.Format(L"%02d", label);
    dc->TextOut(rect.left + 1, y, text);
  }
  dc->SelectObject(old);
}

void C2DPushGraph::DrawCaptions(CDC* dc, const CRect& rect) {
  CFont font;
  CreateArial(font, 15, FW_BOLD);
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(m_crText);
  CRect area = rect;
  dc->DrawText(m_strTopCaption, &area, DT_CENTER | DT_TOP | DT_SINGLELINE);
  dc->DrawText(m_strBottomCaption, &area, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  dc->SelectObject(old);
}

void C2DPushGraph::DrawTransparentBitmap(CBitmap* bitmap, int x, int y, COLORREF key) {
  if (!bitmap || !bitmap->GetSafeHandle()) return;
  BITMAP info;
  bitmap->GetBitmap(&info);
  CClientDC dc(this);
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(bitmap);
  dc.TransparentBlt(x, y, info.bmWidth, info.bmHeight, &source, 0, 0, info.bmWidth, info.bmHeight, key);
  source.SelectObject(old);
}

LRESULT C2DPushGraph::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hParent ? SendMessageW(m_hParent, message, wParam, lParam) : 0;
}

void C2DPushGraph::SnapCursor(int x) {
  const int w = std::max(m_nGridSize, 1);
  // Rounds down to a cell edge, then keeps the cell inside the client: with a 15-pixel cell, x 37
  // gives 30; in a client 100 wide, x 95 gives 90, which is pulled back to 85.
  int cursor = (x / w) * w;
  if (cursor < 0) cursor = 0;
  const int width = ClientWidth();
  if (cursor + w > width) cursor = width - w;
  m_nCursorX = cursor;
}

void C2DPushGraph::UpdateToolTip(int x) {
  const int bar = x / std::max(m_nGridSize, 1);
  const int count = std::max(m_nBarCount, 1);
  if (m_bDayGraph) {
    // The bar index becomes a time by scaling the bar count to 24 hours here, or to 3600 seconds
    // below: bar 10 of 60 is 600 seconds, shown as 10 minutes and 0 seconds.
    m_strToolTip.Format(ProgramString(kDayFormatString).GetString(), bar * 24 / count);
  } else {
    const int seconds = bar * 3600 / count;
    m_strToolTip.Format(ProgramString(kHourFormatString).GetString(), seconds / 60, seconds % 60);
  }
  if (!m_ToolTip.GetSafeHwnd()) return;
  m_ToolTip.UpdateTipText(m_strToolTip.GetString(), this);
  m_ToolTip.SetTipBkColor(RGB(255, 255, 255));
}

LRESULT C2DPushGraph::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  if (m_bClickable) {
    // The parent is asked to stop first, then the mouse is captured so the drag and the release
    // still arrive when the pointer leaves the graph.
    SendToParent(WM_PLAYBACK_STOP_REQUEST);
    ::SetCapture(m_hWnd);
    SnapCursor(GET_X_LPARAM(lParam));
    Refresh();
  }
  return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT C2DPushGraph::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (m_bClickable) {
    const int x = GET_X_LPARAM(lParam);
    // Drags only while the left button alone is held; any other button or modifier key in wParam
    // keeps the cursor from following.
    if (wParam == MK_LBUTTON) {
      SnapCursor(x);
      Refresh();
    }
    UpdateToolTip(x);
    if (m_ToolTip.GetSafeHwnd()) {
      MSG msg{m_hWnd, WM_MOUSEMOVE, wParam, lParam};
      m_ToolTip.RelayEvent(&msg);
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT C2DPushGraph::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  if (m_bClickable) {
    // The bar under the pointer, clamped to 0..m_nBarCount-1; with no bars the result is 0.
    const int bar = std::max(0, std::min(GET_X_LPARAM(lParam) / std::max(m_nGridSize, 1), m_nBarCount - 1));
    SendToParent(WM_TIMELINE_SELECT, static_cast<WPARAM>(m_bDayGraph), bar);
    ReleaseCapture();
    // A release that ends a double-click sends no release message; the flag set by OnLButtonDblClk
    // is cleared here.
    if (m_bDblClk) {
      m_bDblClk = 0;
    } else {
      SendToParent(WM_TIMELINE_RELEASE);
    }
  }
  return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

LRESULT C2DPushGraph::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  if (m_bClickable) {
    m_bDblClk = 1;
    if (!m_bDayGraph) SendToParent(WM_TIMELINE_DBLCLK);
  }
  return DefWindowProc(WM_LBUTTONDBLCLK, wParam, lParam);
}

LRESULT C2DPushGraph::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SIZE, wParam, lParam);
  m_nMoveOffset = -1;
  Invalidate(TRUE);
  return 0;
}

LRESULT C2DPushGraph::OnSizing(WPARAM wParam, LPARAM lParam) {
  m_bRestoreClipping = 1;
  DefWindowProc(WM_SIZING, wParam, lParam);
  m_nMoveOffset = -1;
  Invalidate(TRUE);
  return 0;
}

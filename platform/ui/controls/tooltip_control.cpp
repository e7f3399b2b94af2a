/*
 * Keeps a list of tools, each a window handle plus an id covering the whole window or a rectangle
 * of it, and drives one QLabel popup from relayed mouse messages. The public methods pack their
 * arguments into a TOOLINFO and send TTM_ messages, and DefWindowProc does the work, so sending
 * the messages directly behaves the same. Relay records the tool the pointer rests on and starts
 * the show timer. When that timer fires, ShowTip puts the text below the pointer and starts the
 * leave timer, which polls the window under the pointer. Cancel clears both timers, the tip and
 * the pending tool; pendingWindow_, pendingId_ and shown_ are the state they all share.
 */
#include "platform/ui/controls/tooltip_control.h"

#include <QLabel>
#include <QWidget>

#include "platform/base/textconv.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/timers.h"

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // A second Create on a live control fails instead of making another window.
  if (m_hWnd) return FALSE;
  if (!CreateEx(WS_EX_TOPMOST, L"tooltips_class32", L"", WS_POPUP | style, RECT{0, 0, 1, 1}, parent, 0))
    return FALSE;
  // The label is the tip's whole content, and ShowTip sizes the window to it.
  label_ = new QLabel(widget());
  label_->setTextFormat(Qt::PlainText);  // as given, never read as HTML
  label_->setMargin(2);
  label_->setAutoFillBackground(true);
  widget()->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  return TRUE;
}

CToolTipCtrl::Tool* CToolTipCtrl::Find(HWND hwnd, UINT_PTR id) {
  for (Tool& t : tools_) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}

const CToolTipCtrl::Tool* CToolTipCtrl::Find(HWND hwnd, UINT_PTR id) const {
  // A single search serves both overloads: the const one calls the mutable one and returns its
  // result as const.
  return const_cast<CToolTipCtrl*>(this)->Find(hwnd, id);
}

const CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(HWND hwnd, CPoint point) const {
  for (const Tool& t : tools_) {
    if (t.hwnd != hwnd) continue;
    CRect area = t.rect;
    // A whole-window tool takes the window's current client rectangle at each test, so it follows
    // resizes. Its stored rect is empty, so a failed lookup matches no point.
    if (t.wholeWindow) {
      if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->GetClientRect(&area);
    }
    // When rectangles overlap, the first matching tool in insertion order wins.
    if (area.PtInRect(point)) return &t;
  }
  return nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
  if (!wnd) return FALSE;
  TOOLINFO info;
  // With no rectangle the tool is the whole window, identified by its own handle: AddTool(button,
  // text) stores id = the button's HWND with TTF_IDISHWND.
  info.uFlags = rect ? 0 : TTF_IDISHWND;
  info.hwnd = wnd->GetSafeHwnd();
  info.uId = rect ? id : reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
  if (rect) info.rect = *rect;
  info.lpszText = text;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id) {
  if (!wnd) return;
  TOOLINFO info;
  info.hwnd = wnd->GetSafeHwnd();
  info.uId = id ? id : reinterpret_cast<UINT_PTR>(wnd->GetSafeHwnd());
  // With id 0 the handle is tried as the id first. If no tool has it, the message targets a
  // rectangle tool that was added with id 0.
  if (id == 0 && !Find(info.hwnd, info.uId)) info.uId = 0;
  info.lpszText = text;
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR id) const {
  text.Empty();
  if (!wnd) return;
  const HWND hwnd = wnd->GetSafeHwnd();
  const Tool* tool = Find(hwnd, id ? id : reinterpret_cast<UINT_PTR>(hwnd));
  // Same lookup as UpdateTipText: the handle as id first, then id 0.
  if (!tool && id == 0) tool = Find(hwnd, 0);
  if (tool) text = tool->text;
}

void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate, 0); }

void CToolTipCtrl::RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

void CToolTipCtrl::SetTipBkColor(COLORREF color) { SendMessage(TTM_SETTIPBKCOLOR, color, 0); }

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(tools_.size()); }

bool CToolTipCtrl::IsTipShown() const { return shown_; }

CString CToolTipCtrl::ShownText() const {
  return shown_ && label_ ? CString(label_->text().toStdWString()) : CString();
}

void CToolTipCtrl::Relay(const MSG& msg) {
  // The pointer left the tool's window (perhaps straight onto another
  // window, or the tool was hidden under it): no move outside the tool will
  // follow, so a shown tip goes and a pending one never comes.
  if (msg.message == WM_MOUSELEAVE && msg.hwnd == pendingWindow_) {
    Cancel();
    return;
  }
  if (msg.message != WM_MOUSEMOVE) {
    // Any press, release or double click of the left, right or middle button drops the tip; other
    // non-move messages change nothing.
    const bool button = msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK;
    if (button) Cancel();
    return;
  }
  const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  const Tool* tool = ToolAt(msg.hwnd, point);
  if (!tool) {
    Cancel();
    return;
  }
  // The pending tool stays set while its tip shows, so moves within a shown tool leave the tip
  // where it is.
  const bool sameTool = pendingWindow_ == tool->hwnd && pendingId_ == tool->id;
  // Updated on every move, so the tip appears where the pointer last rested, not where it entered
  // the tool.
  pendingPoint_ = orvo::ui::ClientToScreenPoint(CWnd::FromHandle(msg.hwnd), point);
  if (sameTool && shown_) return;
  // Moving onto another tool hides the current tip, so the new one waits its own delay.
  if (!sameTool) HideTip();
  pendingWindow_ = tool->hwnd;
  pendingId_ = tool->id;
  // While inactive the tool is still recorded, but nothing shows until Activate(TRUE) and a later
  // move.
  if (active_) SetTimer(kToolTipShowTimer, kToolTipInitialDelay);
}

void CToolTipCtrl::ShowTip() {
  const Tool* tool = pendingWindow_ ? Find(pendingWindow_, pendingId_) : nullptr;
  // A tool that was removed, emptied or deactivated during the delay just shows nothing.
  if (!active_ || !tool || tool->text.IsEmpty() || !label_ || !IsWindow(pendingWindow_)) return;
  // The pointer went off the tool's window during the delay.
  if (orvo::ui::WindowUnderPointer() != pendingWindow_) {
    Cancel();
    return;
  }
  label_->setText(QString::fromStdWString(tool->text.GetString()));
  QPalette palette = label_->palette();
  // The COLORREF channels go into the palette's Window role, which autoFillBackground paints; the
  // text is always black.
  palette.setColor(QPalette::Window, QColor(GetRValue(background_), GetGValue(background_), GetBValue(background_)));
  palette.setColor(QPalette::WindowText, Qt::black);
  label_->setPalette(palette);
  // adjustSize runs before MoveWindow so the window takes the label's size for this text.
  label_->adjustSize();
  // Placed 20 pixels below the pointer: a pointer at screen (300, 200) puts the tip's top-left at
  // (300, 220).
  MoveWindow(pendingPoint_.x, pendingPoint_.y + 20, label_->width(), label_->height(), FALSE);
  ShowWindow(SW_SHOWNOACTIVATE);
  shown_ = true;
  // Polls every 100 ms, because once the pointer leaves the tool's window no relayed message will
  // arrive.
  SetTimer(kToolTipLeaveTimer, kToolTipLeaveCheck);
}

void CToolTipCtrl::HideTip() {
  KillTimer(kToolTipLeaveTimer);
  if (!shown_) return;
  shown_ = false;
  ShowWindow(SW_HIDE);
}

void CToolTipCtrl::Cancel() {
  KillTimer(kToolTipShowTimer);
  HideTip();
  // With pendingWindow_ cleared, the next move onto any tool counts as a new tool.
  pendingWindow_ = nullptr;
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ACTIVATE:
      active_ = wParam != 0;
      if (!active_) {
        KillTimer(kToolTipShowTimer);
        HideTip();
      }
      return 0;
    case TTM_ADDTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      // Rejects a missing struct, a dead window or an (hwnd, id) pair already present, so Find
      // meets at most one match.
      if (!info || !IsWindow(info->hwnd) || Find(info->hwnd, info->uId)) return FALSE;
      tools_.push_back(Tool{info->hwnd, info->uId, (info->uFlags & TTF_IDISHWND) != 0, CRect(info->rect),
                            CString(info->lpszText ? info->lpszText : L"")});
      return TRUE;
    }
    case TTM_DELTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (!info) return 0;
      // Removes by (hwnd, id); a tip already showing for that tool is not touched here.
      std::erase_if(tools_, [info](const Tool& t) { return t.hwnd == info->hwnd && t.id == info->uId; });
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      Tool* tool = info ? Find(info->hwnd, info->uId) : nullptr;
      if (tool) {
        tool->text = info->lpszText ? info->lpszText : L"";
        // A tip that is up for this very tool takes the new text at once.
        if (shown_ && pendingWindow_ == tool->hwnd && pendingId_ == tool->id && label_)
          label_->setText(QString::fromStdWString(tool->text.GetString()));
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(tools_.size());
    case TTM_SETTIPBKCOLOR:
      background_ = static_cast<COLORREF>(wParam);
      return 0;
    case TTM_RELAYEVENT:
      // A null MSG is ignored.
      if (lParam) Relay(*reinterpret_cast<const MSG*>(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kToolTipShowTimer) {
        // The show timer is one-shot: it is killed before ShowTip so it does not fire again on
        // each tick.
        KillTimer(kToolTipShowTimer);
        ShowTip();
      } else if (wParam == kToolTipLeaveTimer && orvo::ui::WindowUnderPointer() != pendingWindow_) {
        // Off the tool's window (onto another window or out of the
        // program's windows): no relayed move would tell.
        Cancel();
      }
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

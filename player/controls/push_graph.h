// C2DPushGraph: the playback page's timeline. A row of bars, one per time
// slot, over a background picture, with a cursor the operator places with
// the mouse. A press asks the parent to stop playing, the release reports
// the chosen bar, a double-click on the hour graph asks to play from there
// (messages sent, in that order). It also draws values as a scrolling line
// graph, which the player does not use.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/controls/tooltip_control.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/window/wnd.h"
#include "player/controls/timeline_messages.h"

constexpr UINT WM_SIZING = 0x0214;

struct PushGraphLine {
  COLORREF crLine = RGB(0, 255, 0);
  int nLineID = 0;
  bool bBarMode = false;
  std::vector<int> aMagnitudes;
};

// Registers the window class "C2DPushGraph" (run once at start).
void RegisterPushGraphClass();

class C2DPushGraph : public CWnd {
 public:
  C2DPushGraph();
  ~C2DPushGraph() override;

  bool CreateGraph(CWnd* parent, UINT placeholderId);
  bool AddGraphLine();
  PushGraphLine* FindLine(int id);
  bool PushValue(int value);
  void Refresh();
  void SetBarMode();
  void ClearLine();
  void SetBarCount(int count) { m_nBarCount = count; }
  void SetCursorX(int x) { m_nCursorX = x; }
  int GetCursorX() const { return m_nCursorX; }
  void LoadBackgroundBitmap(UINT bitmapId);

  // What the owner sets before use.
  void SetParentWindow(HWND parent) { m_hParent = parent; }
  void SetDayGraph(bool dayGraph) { m_bDayGraph = dayGraph ? 1 : 0; }
  void SetClickable(bool clickable) { m_bClickable = clickable ? 1 : 0; }
  void SetBarColors(COLORREF bar, COLORREF fullBar) {
    m_crBar = bar;
    m_crFullBar = fullBar;
  }
  void SetCursorColor(COLORREF color) { m_crCursor = color; }

  // Operations no screen calls.
  void RemoveGraphLine(int id);
  bool SetLineColor(int id, COLORREF color);
  COLORREF GetLineColor(int id);
  void SetGridColor(COLORREF color) { m_crGrid = color; }
  COLORREF GetGridColor() const { return m_crGrid; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  COLORREF GetTextColor() const { return m_crText; }
  void SetBGColor(COLORREF color) { m_crBackground = color; }
  COLORREF GetBGColor() const { return m_crBackground; }
  void SetGridSize(int size) { m_nGridSize = size == 0 ? 1 : size; }
  int GetGridSize() const { return m_nGridSize; }
  void SetMaxPeek(int maximum) { m_nMaxCoords = maximum; }
  int GetMaxPeek() const { return m_nMaxCoords; }
  void SetMinPeek(int minimum) {
    m_nMinCoords = minimum;
    m_nPeekOffset = 0;
  }
  int GetMinPeek() const { return m_nMinCoords; }
  void SetTopCaption(const CString& text) { m_strTopCaption = text; }
  CString GetTopCaption() const { return m_strTopCaption; }
  void SetBottomCaption(const CString& text) { m_strBottomCaption = text; }
  CString GetBottomCaption() const { return m_strBottomCaption; }
  void SetInterval(unsigned short interval) {
    m_usLineInterval = interval;
    m_nMoveOffset = -1;
  }
  unsigned short GetInterval() const { return m_usLineInterval; }
  // Draws a bitmap straight onto the window, leaving its key colour out.
  void DrawTransparentBitmap(CBitmap* bitmap, int x, int y, COLORREF key);

  CToolTipCtrl& ToolTip() { return m_ToolTip; }

 protected:
  virtual void DrawAxisLabels(CDC* dc, const CRect& rect);
  virtual void DrawCursor(CDC* dc, const CRect& rect);
  virtual void DrawGrid(CDC* dc, const CRect& rect);
  virtual void DrawLines(CDC* dc, const CRect& rect);
  virtual void FillBar(CDC* dc, const CRect& bar, PushGraphLine* line);
  virtual void DrawCaptions(CDC* dc, const CRect& rect);

  LRESULT OnPaintMessage(WPARAM, LPARAM);
  LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return 0; }
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLButtonUp(WPARAM, LPARAM);
  LRESULT OnLButtonDblClk(WPARAM, LPARAM);
  LRESULT OnSizeMessage(WPARAM, LPARAM);
  LRESULT OnSizing(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int ClientWidth() const;
  void SnapCursor(int x);
  void UpdateToolTip(int x);
  LRESULT SendToParent(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND m_hParent = nullptr;
  int m_bDayGraph = 0;
  int m_nCursorX = 50;
  int m_bClickable = 1;
  COLORREF m_crText = RGB(255, 255, 0);
  COLORREF m_crBackground = 0;
  COLORREF m_crGrid = RGB(0, 150, 0);
  COLORREF m_crBar = 0;
  COLORREF m_crFullBar = 0;
  COLORREF m_crCursor = 0;
  CString m_strTopCaption;
  CString m_strBottomCaption;
  BYTE m_bRestoreClipping = 0;
  int m_nMoveOffset = -1;  // how many values fit across; -1 until the next paint
  int m_nMaxCoords = 100;
  int m_nMinCoords = 0;
  int m_nGridSize = 15;
  int m_nPeekOffset = 0;
  int m_nGridX = 18;
  unsigned short m_usLineInterval = 2;
  std::vector<std::unique_ptr<PushGraphLine>> m_aLines;
  CBitmap m_bmBackground;
  BITMAP m_bmInfo{};
  int m_bDblClk = 0;
  int m_nBarCount = 0;
  CString m_strToolTip;
  CToolTipCtrl m_ToolTip;
};

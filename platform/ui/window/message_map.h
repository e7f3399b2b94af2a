// Message maps: each window class lists the messages it handles and the
// member function for each; lookups walk from the class to its bases.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_WM_PAINT()
//     ON_MESSAGE(WM_SHOW_LIVE, &CMyDlg::OnShowLive)
//   END_MESSAGE_MAP()
#pragma once

#include <functional>
#include <vector>

#include "platform/base/wintypes.h"

// Handlers receive the window as CWnd*, and each entry casts it back to the class that declared
// the map.
class CWnd;

namespace orvo::ui {

using MessageHandler = std::function<LRESULT(CWnd*, WPARAM, LPARAM)>;

// Entries made by Entry match on the message number alone. Entries made by CommandEntry also need
// the notification code and an id inside [firstId, lastId].
struct MessageMapEntry {
  UINT message;
  UINT notifyCode;  // WM_COMMAND/WM_NOTIFY: the notification code
  UINT firstId;     // WM_COMMAND/WM_NOTIFY: the control id range
  UINT lastId;
  // When true, FindEntry ignores notifyCode, firstId and lastId.
  bool matchAnyId;
  MessageHandler handler;
};

struct MessageMap {
  // Called when a lookup walks the chain, so each base map is built by its own GetThisMessageMap
  // on first use, whatever order statics initialise in. A null function ends the chain.
  const MessageMap* (*base)();
  std::vector<MessageMapEntry> entries;
};

// The entry for (message, code, id) in `map` or its bases; null if none.
const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id);

// Wraps a handler taking T* into the MessageHandler signature. The static_cast assumes the CWnd*
// really points to a T, which holds when the map is reached only through the virtual GetMessageMap
// of a T or a class derived from it.
template <class T, class F>
MessageMapEntry Entry(UINT message, F fn) {
  return MessageMapEntry{message, 0, 0, 0, true, [fn](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
                           return fn(static_cast<T*>(w), wp, lp);
                         }};
}

// ON_CONTROL passes the same id as first and last, making a one-id range.
template <class T, class F>
MessageMapEntry CommandEntry(UINT message, UINT code, UINT first, UINT last, F fn) {
  return MessageMapEntry{message, code, first, last, false, [fn](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
                           return fn(static_cast<T*>(w), wp, lp);
                         }};
}

}  // namespace orvo::ui

// Leaves the class at protected access, so members written after it without a specifier become
// protected. The override fails to compile unless a base declares a virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const ::orvo::ui::MessageMap* GetThisMessageMap();  \
  const ::orvo::ui::MessageMap* GetMessageMap() const override;

// The map is a function-local static built on the first call. Its base link is the base class's
// GetThisMessageMap, and ThisClass is the name the ON_ macros use. The macro opens the entry list
// that END_MESSAGE_MAP closes.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                   \
  const ::orvo::ui::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::orvo::ui::MessageMap* theClass::GetThisMessageMap() {                                  \
    using ThisClass = theClass;                                                                  \
    static const ::orvo::ui::MessageMap map{&baseClass::GetThisMessageMap, {

// Closes the entry list, the map's initialiser and the statement, returns the map and closes the
// function. The comma every ON_ macro leaves behind is allowed before the closing brace.
#define END_MESSAGE_MAP() \
  }                       \
  }                       \
  ;                       \
  return &map;            \
  }

// LRESULT Handler(WPARAM, LPARAM)
#define ON_MESSAGE(msg, memberFn) \
  ::orvo::ui::Entry<ThisClass>(msg, [](ThisClass* w, WPARAM wp, LPARAM lp) { return (w->*(memberFn))(wp, lp); }),

// The handler returns nothing, so the message's result is always 0. The same holds for the other
// void handlers below.
#define ON_WM_PAINT() \
  ::orvo::ui::Entry<ThisClass>(WM_PAINT, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { w->OnPaint(); return 0; }),
// The icon handle the handler returns becomes the message's result.
#define ON_WM_QUERYDRAGICON()                                                                  \
  ::orvo::ui::Entry<ThisClass>(WM_QUERYDRAGICON, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { \
    return reinterpret_cast<LRESULT>(w->OnQueryDragIcon());                                    \
  }),
#define ON_WM_CLOSE() \
  ::orvo::ui::Entry<ThisClass>(WM_CLOSE, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { w->OnClose(); return 0; }),
#define ON_WM_ENDSESSION()                                                                     \
  ::orvo::ui::Entry<ThisClass>(WM_ENDSESSION, [](ThisClass* w, WPARAM wp, LPARAM) -> LRESULT { \
    w->OnEndSession(static_cast<BOOL>(wp));                                                    \
    return 0;                                                                                  \
  }),
#define ON_WM_DESTROY() \
  ::orvo::ui::Entry<ThisClass>(WM_DESTROY, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { w->OnDestroy(); return 0; }),
// wParam carries the timer's id at full pointer width.
#define ON_WM_TIMER()                                                                                 \
  ::orvo::ui::Entry<ThisClass>(WM_TIMER, [](ThisClass* w, WPARAM wp, LPARAM) -> LRESULT {             \
    w->OnTimer(static_cast<UINT_PTR>(wp));                                                            \
    return 0;                                                                                         \
  }),
// lParam packs the width in its low word and the height in its high word: 0x01E00280 gives 640 by
// 480.
#define ON_WM_SIZE()                                                                                  \
  ::orvo::ui::Entry<ThisClass>(WM_SIZE, [](ThisClass* w, WPARAM wp, LPARAM lp) -> LRESULT {           \
    w->OnSize(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));                             \
    return 0;                                                                                         \
  }),
// wParam carries the key and button flags. lParam carries the point, and each coordinate is
// sign-extended, so a low word of 0xFFF6 gives x = -10 for a point left of the window.
#define ORVO_ON_MOUSE(msg, fn)                                                                       \
  ::orvo::ui::Entry<ThisClass>(msg, [](ThisClass* w, WPARAM wp, LPARAM lp) -> LRESULT {              \
    w->fn(static_cast<UINT>(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));                        \
    return 0;                                                                                        \
  }),
// Each of these calls a member void fn(UINT flags, CPoint point) of the declaring class.
#define ON_WM_LBUTTONDOWN() ORVO_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ORVO_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ORVO_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ORVO_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ORVO_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() ORVO_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_RBUTTONDBLCLK() ORVO_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ORVO_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() ORVO_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() ORVO_ON_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() ORVO_ON_MOUSE(WM_MOUSEHOVER, OnMouseHover)
// void OnMouseLeave()
#define ON_WM_MOUSELEAVE()                                                                 \
  ::orvo::ui::Entry<ThisClass>(WM_MOUSELEAVE, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { \
    w->OnMouseLeave();                                                                     \
    return 0;                                                                              \
  }),
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
#define ON_WM_MOUSEWHEEL()                                                                        \
  ::orvo::ui::Entry<ThisClass>(WM_MOUSEWHEEL, [](ThisClass* w, WPARAM wp, LPARAM lp) -> LRESULT { \
    return w->OnMouseWheel(LOWORD(wp), static_cast<short>(HIWORD(wp)),                           \
                           CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));                           \
  }),
// void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags), and the same for the others
#define ORVO_ON_KEY(msg, fn)                                                                         \
  ::orvo::ui::Entry<ThisClass>(msg, [](ThisClass* w, WPARAM wp, LPARAM lp) -> LRESULT {              \
    const auto bits = static_cast<std::uintptr_t>(lp);                                               \
    w->fn(static_cast<UINT>(wp), LOWORD(bits), HIWORD(bits));                                        \
    return 0;                                                                                        \
  }),
// Given an lParam laid out as KeyMessageFlags builds it, the repeat count arrives as 1. The flags
// carry the scan code in their low byte, the extended key in bit 8 and the release in bit 15, so
// 0x01480001 passes 1 and 0x0148.
#define ON_WM_KEYDOWN() ORVO_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ORVO_ON_KEY(WM_KEYUP, OnKeyUp)
// wParam here is a character code, not a virtual key, but it arrives in the same first parameter.
#define ON_WM_CHAR() ORVO_ON_KEY(WM_CHAR, OnChar)
// void OnSetFocus(CWnd* previous), void OnKillFocus(CWnd* next), void OnCaptureChanged(CWnd* captor)
#define ORVO_ON_WINDOW_ARG(msg, fn, arg)                                                            \
  ::orvo::ui::Entry<ThisClass>(msg, [](ThisClass* w, WPARAM wp, LPARAM lp) -> LRESULT {             \
    (void)wp;                                                                                       \
    (void)lp;                                                                                       \
    w->fn(CWnd::FromHandle(reinterpret_cast<HWND>(arg)));                                           \
    return 0;                                                                                       \
  }),
// The third argument names whichever of wParam and lParam holds the other window's handle; the
// void casts silence the unused one. Focus messages carry it in wParam.
#define ON_WM_SETFOCUS() ORVO_ON_WINDOW_ARG(WM_SETFOCUS, OnSetFocus, wp)
#define ON_WM_KILLFOCUS() ORVO_ON_WINDOW_ARG(WM_KILLFOCUS, OnKillFocus, wp)
// Capture changes carry the new captor in lParam instead.
#define ON_WM_CAPTURECHANGED() ORVO_ON_WINDOW_ARG(WM_CAPTURECHANGED, OnCaptureChanged, lp)
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE()                                                                 \
  ::orvo::ui::Entry<ThisClass>(WM_GETDLGCODE, [](ThisClass* w, WPARAM, LPARAM) -> LRESULT { \
    return w->OnGetDlgCode();                                                              \
  }),

// WM_COMMAND from control `id` with notification `code`: void Handler()
#define ON_CONTROL(code, id, memberFn)                                                   \
  ::orvo::ui::CommandEntry<ThisClass>(WM_COMMAND, code, id, id,                          \
                                      [](ThisClass* w, WPARAM, LPARAM) -> LRESULT {      \
                                        (w->*(memberFn))();                              \
                                        return 0;                                        \
                                      }),
// Matches WM_COMMAND only when its notification code is BN_CLICKED and its id is exactly `id`.
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)
// Uses notification code 0, so only commands reported with code 0 reach the handler.
#define ON_COMMAND(id, memberFn) ON_CONTROL(0, id, memberFn)

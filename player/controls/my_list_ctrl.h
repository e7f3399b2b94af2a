// CMyListCtrl: the playback page's camera list. It never shows a
// horizontal scroll bar: every calculation of its frame first takes the
// horizontal bar away; the vertical one is left alone.
#pragma once

#include "platform/ui/controls/list_control.h"

class CMyListCtrl : public CListCtrl {
 protected:
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

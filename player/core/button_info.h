// Where a page places one of its controls: position in the page's design
// coordinates (the page adds its content offset), size, and tooltip text.
#pragma once

#include "platform/base/cstring.h"

class CButtonInfo {
 public:
  // The numbers stay unset until assigned.
  CButtonInfo() = default;
  CButtonInfo(int x, int y, int width, int height, CString caption)
      : m_x(x), m_y(y), m_width(width), m_height(height), m_caption(std::move(caption)) {}
  virtual ~CButtonInfo() = default;
  CButtonInfo(const CButtonInfo&) = default;
  CButtonInfo& operator=(const CButtonInfo&) = default;

  int m_x;
  int m_y;
  int m_width;
  int m_height;
  CString m_caption;
};

// Whether the texts a window's controls show fit them: walks every visible
// static, edit and button below a window and measures its text in the font
// the control draws it with, laid out as the control lays it out (wrapped
// where the control wraps), against the room the control gives it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace orvo::test {

struct TextMisfit {
  std::wstring kind;  // "static", "edit", "button", "check box"...
  int id = 0;
  std::wstring text;
  std::wstring face;
  SIZE needed{};
  SIZE room{};
};

struct TextFitReport {
  int measured = 0;  // a walk that found no text proves nothing
  std::vector<TextMisfit> misfits;
  // One line a misfit: edit 117 "2026-12-14 08:02:14" in DejaVu Sans
  // needs 127x14, has 120x13.
  std::string Describe() const;
};

// The controls below `root` (children, their children...). Controls that
// draw pictures in place of text, hidden ones and empty texts are left out.
TextFitReport CheckTextsFit(HWND root);

}  // namespace orvo::test

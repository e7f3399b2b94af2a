// The font behind an HFONT: the parameters it was created with and the
// font that was matched for them. Internal to the drawing code.
#pragma once

#include <QFont>

#include "platform/base/wintypes.h"

struct HFONT__ {
  QFont font;
};

namespace orvo::gdi {

// Matches a font for the creation parameters (see CFont::CreateFont).
QFont MatchFont(int height, int weight, bool italic, bool underline, bool strikeOut, BYTE pitchAndFamily,
                const std::wstring& faceName);

// The font a DC starts with.
const QFont& DefaultDcFont();

}  // namespace orvo::gdi

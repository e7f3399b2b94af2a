#include "platform/ui/gdi/font_substitution.h"

#include <cwctype>
#include <utility>

namespace orvo::gdi {
namespace {

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

}  // namespace

std::wstring SubstituteFontFace(const std::wstring& face) {
  static const std::pair<const wchar_t*, const wchar_t*> kTable[] = {
      {L"meiryo ui", L"Noto Sans CJK JP"},
      {L"meiryo", L"Noto Sans CJK JP"},
      {L"\ub9d1\uc740 \uace0\ub515", L"Noto Sans CJK KR"},  // the Korean UI face
      {L"malgun gothic", L"Noto Sans CJK KR"},
      // Same advance widths as the Windows face, so fixed layouts (the
      // live page's clock) keep their room.
      {L"arial", L"Liberation Sans"},
      // The dialog templates' face: the desktop shows it as its sans serif
      // UI face, whose letters and digits are as wide as Arial's, so the
      // texts the programs put into template-sized controls fit here as
      // they do there (DejaVu Sans is about 15% wider).
      {L"ms shell dlg", L"Liberation Sans"},
      {L"ms sans serif", L"Liberation Sans"},
      {L"microsoft sans serif", L"Liberation Sans"},
      {L"ms shell dlg 2", L"DejaVu Sans"},
      {L"tahoma", L"DejaVu Sans"},
      {L"", L"DejaVu Sans"},
  };
  const std::wstring key = Lower(face);
  for (const auto& [from, to] : kTable) {
    if (key == from) return to;
  }
  return face;
}

}  // namespace orvo::gdi

// Substitution of the Windows font faces the programs name by faces this
// system ships (Liberation, DejaVu, Noto CJK). Unknown faces pass unchanged and are left
// to the font matcher.
#pragma once

#include <string>

namespace orvo::gdi {

std::wstring SubstituteFontFace(const std::wstring& face);

}  // namespace orvo::gdi

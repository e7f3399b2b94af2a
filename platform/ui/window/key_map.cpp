/*
 * Turns Qt key codes into Windows virtual keys and builds a key message's lParam from a virtual
 * key's PC scan code. VirtualKeyOf tries pad-only codes first for keys from the numeric pad, then
 * ASCII-coded digits and letters, function keys and a name table, returning 0 when nothing
 * matches. KeyMessageFlags finds the scan code by ranges or a second table.
 */
#include <Qt>
#include <unordered_map>

#include "platform/ui/window/internal/key_map.h"
#include "platform/ui/window/virtual_keys.h"

namespace orvo::ui {
namespace {

// Built once on first use and only read afterwards. Several Qt keys share one virtual key (Tab and
// Backtab, Return and Enter, Alt and AltGr). A shifted symbol maps to the key that types it,
// because a virtual key names the key, not the character: Qt::Key_Question gives VK_OEM_2, like
// Qt::Key_Slash.
const std::unordered_map<int, UINT>& NamedKeys() {
  static const std::unordered_map<int, UINT> keys{
      {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
      {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
      {Qt::Key_Hangul, VK_HANGUL}, {Qt::Key_Hangul_Hanja, VK_HANJA}, {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_SNAPSHOT},
      {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP},
      {Qt::Key_Meta, VK_LWIN}, {Qt::Key_Super_L, VK_LWIN},
      {Qt::Key_Super_R, VK_RWIN}, {Qt::Key_Menu, VK_APPS},
      {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
      // Punctuation, unshifted and shifted, as on a US layout.
      {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
      {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
      {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
      {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Question, VK_OEM_2},
      {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
      {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
      {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
      {Qt::Key_QuoteDbl, VK_OEM_7},
      // Shifted digits name their digit key.
      {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
      {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
  };
  return keys;
}

// Keys of the numeric pad that differ from their main-keyboard twins.
UINT KeypadKey(int qtKey) {
  // Returns 0 for keys with no pad-only code, so VirtualKeyOf falls back to the main-keyboard
  // mapping: Qt::Key_7 from the pad gives VK_NUMPAD0 + 7, while the pad's Enter falls through to
  // VK_RETURN.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

// The scan code (the PC keyboard's, US layout) of a virtual key, and
// whether the key is one of the extended ones (its code comes after 0xE0).
struct ScanCode {
  UINT code;
  bool extended;
};

// Unknown virtual keys give code 0, not extended. Some codes repeat, and only the extended flag
// tells those keys apart: VK_PAUSE and VK_NUMLOCK share 0x45, VK_OEM_2 and VK_DIVIDE share 0x35.
ScanCode ScanCodeOf(UINT vk, bool keypad) {
  static const char kLetters[] = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                                 "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
  // One byte per letter, indexed by vk - 'A'. Going through unsigned char keeps a plain char from
  // being sign-extended.
  if (vk >= 'A' && vk <= 'Z') return {static_cast<unsigned char>(kLetters[vk - 'A']), false};
  // '1'..'9' take consecutive codes from 0x02, so '5' gives 0x06. '0' lies below '1' in
  // virtual-key order, so its code comes from the table. F11 and F12 do not continue the F1..F10
  // run, so theirs do too.
  if (vk >= '1' && vk <= '9') return {0x02 + (vk - '1'), false};
  if (vk >= VK_F1 && vk < VK_F1 + 10) return {0x3B + (vk - VK_F1), false};
  static const unsigned char kPad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return {kPad[vk - VK_NUMPAD0], false};
  static const std::unordered_map<UINT, ScanCode> named{
      {'0', {0x0B, false}}, {VK_ESCAPE, {0x01, false}}, {VK_BACK, {0x0E, false}}, {VK_TAB, {0x0F, false}},
      {VK_RETURN, {0x1C, false}}, {VK_CONTROL, {0x1D, false}}, {VK_SHIFT, {0x2A, false}},
      {VK_MENU, {0x38, false}}, {VK_SPACE, {0x39, false}}, {VK_CAPITAL, {0x3A, false}},
      {VK_NUMLOCK, {0x45, true}}, {VK_SCROLL, {0x46, false}}, {VK_PAUSE, {0x45, false}},
      {VK_F1 + 10, {0x57, false}}, {VK_F1 + 11, {0x58, false}}, {VK_OEM_MINUS, {0x0C, false}},
      {VK_OEM_PLUS, {0x0D, false}}, {VK_OEM_4, {0x1A, false}}, {VK_OEM_6, {0x1B, false}},
      {VK_OEM_1, {0x27, false}}, {VK_OEM_7, {0x28, false}}, {VK_OEM_3, {0x29, false}},
      {VK_OEM_5, {0x2B, false}}, {VK_OEM_COMMA, {0x33, false}}, {VK_OEM_PERIOD, {0x34, false}},
      {VK_OEM_2, {0x35, false}}, {VK_MULTIPLY, {0x37, false}}, {VK_SUBTRACT, {0x4A, false}},
      {VK_ADD, {0x4E, false}}, {VK_DECIMAL, {0x53, false}}, {VK_CLEAR, {0x4C, false}},
      {VK_DIVIDE, {0x35, true}}, {VK_SNAPSHOT, {0x37, true}}, {VK_HOME, {0x47, true}},
      {VK_UP, {0x48, true}}, {VK_PRIOR, {0x49, true}}, {VK_LEFT, {0x4B, true}}, {VK_RIGHT, {0x4D, true}},
      {VK_END, {0x4F, true}}, {VK_DOWN, {0x50, true}}, {VK_NEXT, {0x51, true}}, {VK_INSERT, {0x52, true}},
      {VK_DELETE, {0x53, true}}, {VK_LWIN, {0x5B, true}}, {VK_RWIN, {0x5C, true}}, {VK_APPS, {0x5D, true}},
  };
  auto it = named.find(vk);
  ScanCode scan = it == named.end() ? ScanCode{0, false} : it->second;
  if (keypad && vk == VK_RETURN) scan.extended = true;  // the pad's Enter
  return scan;
}

}  // namespace

// Bits 0-15 hold the repeat count (always 1), 16-23 the scan code, 24 the extended flag, 30 the
// previous state (set by every release) and 31 the release. For example, VK_UP's first press gives
// 1 | 0x48 << 16 | 1 << 24 = 0x01480001, and its release adds 0xC0000000.
LPARAM KeyMessageFlags(UINT vk, bool keypad, bool wasDown, bool release) {
  const ScanCode scan = ScanCodeOf(vk, keypad);
  LPARAM flags = 1;  // repeat count
  flags |= static_cast<LPARAM>(scan.code & 0xFF) << 16;
  if (scan.extended) flags |= LPARAM{1} << 24;
  if (wasDown || release) flags |= LPARAM{1} << 30;
  if (release) flags |= LPARAM{1} << 31;
  return flags;
}

UINT VirtualKeyOf(int qtKey, bool keypad) {
  if (keypad) {
    if (const UINT vk = KeypadKey(qtKey)) return vk;
  }
  // Qt gives these keys the codes of '0'..'9' and 'A'..'Z', which are also their virtual keys.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    return static_cast<UINT>(qtKey);  // Same codes as ASCII.
  }
  // The F-key codes run contiguously in both sets, so Qt::Key_F5 gives VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
  const auto& named = NamedKeys();
  auto it = named.find(qtKey);
  return it == named.end() ? 0 : it->second;
}

}  // namespace orvo::ui

// The cipher of the saved sign-in and of stored device passwords: two-key
// triple DES (K1, K2, K1) in CBC mode, a leading random chaining block,
// PKCS #5 padding. Key material: the first four characters of each key text
// in UTF-16 little-endian form (built explicitly; wchar_t is 32 bits here).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// 8 x (n / 8 + 2): what enciphering n plain bytes yields.
std::size_t DesEncipheredLength(std::size_t plainLength);

// Enciphers `plain` (bytes, no terminator) into `output`, which is resized to
// DesEncipheredLength. False when a key text holds fewer than four
// characters or the cipher fails; `output` is then empty.
bool DesEncryptText(std::string_view plain, std::vector<BYTE>& output, const CString& keyText1,
                    const CString& keyText2);

// Deciphers `length` bytes: the first block is the chaining value, a trailing
// partial block is ignored, and valid pad bytes are removed (invalid ones
// stay). On success `output` receives the plain bytes read as text in the
// system code page; inputs shorter than 16 bytes fail and leave it as it was.
bool DesDecryptText(const BYTE* bytes, std::size_t length, CString& output, const CString& keyText1,
                    const CString& keyText2);

namespace orvo::devmgr {

using ChainingBlock = std::array<BYTE, 8>;
// Where chaining blocks come from: RAND_bytes unless a test fixes them.
using ChainingBlockSource = bool (*)(ChainingBlock& block);
void SetChainingBlockSourceForTesting(ChainingBlockSource source);

}  // namespace orvo::devmgr

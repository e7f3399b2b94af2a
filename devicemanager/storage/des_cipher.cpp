#include "devicemanager/storage/des_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

#include "platform/base/textconv.h"

namespace orvo::devmgr {
namespace {

bool RandomChainingBlock(ChainingBlock& block) { return RAND_bytes(block.data(), static_cast<int>(block.size())) == 1; }

ChainingBlockSource g_chainingSource = &RandomChainingBlock;

constexpr std::size_t kBlock = 8;

// K1 || K2 for EVP_des_ede_cbc: each the first four characters of its text as
// low byte, high byte.
bool KeyMaterial(const CString& text1, const CString& text2, std::array<BYTE, 16>& key) {
  if (text1.GetLength() < 4 || text2.GetLength() < 4) return false;
  const CString* texts[2] = {&text1, &text2};
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 4; ++i) {
      const auto unit = static_cast<std::uint32_t>(texts[k]->GetAt(i));
      // Characters outside the basic plane would be surrogate pairs in
      // UTF-16; only the first unit of such a pair is key material.
      const std::uint32_t code = unit > 0xFFFF ? 0xD800 + ((unit - 0x10000) >> 10) : unit;
      key[static_cast<std::size_t>(k * 8 + i * 2)] = static_cast<BYTE>(code & 0xFF);
      key[static_cast<std::size_t>(k * 8 + i * 2 + 1)] = static_cast<BYTE>((code >> 8) & 0xFF);
    }
  }
  return true;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Runs whole blocks through the cipher without padding of its own.
bool RunBlocks(bool encipher, const std::array<BYTE, 16>& key, const BYTE* iv, const BYTE* in, std::size_t length,
               BYTE* out) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_cbc(), nullptr, key.data(), iv, encipher ? 1 : 0) != 1) return false;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  int written = 0;
  if (length > 0 && EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(length)) != 1) return false;
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1) return false;
  return static_cast<std::size_t>(written + tail) == length;
}

}  // namespace

void SetChainingBlockSourceForTesting(ChainingBlockSource source) {
  g_chainingSource = source ? source : &RandomChainingBlock;
}

}  // namespace orvo::devmgr

std::size_t DesEncipheredLength(std::size_t plainLength) { return 8 * (plainLength / 8 + 2); }

bool DesEncryptText(std::string_view plain, std::vector<BYTE>& output, const CString& keyText1,
                    const CString& keyText2) {
  using namespace orvo::devmgr;
  output.clear();
  std::array<BYTE, 16> key{};
  if (!KeyMaterial(keyText1, keyText2, key)) return false;
  ChainingBlock chain{};
  if (!g_chainingSource(chain)) return false;

  // Plain bytes followed by 1 to 8 pad bytes of their own count.
  const std::size_t pad = kBlock - plain.size() % kBlock;
  std::vector<BYTE> padded(plain.begin(), plain.end());
  padded.insert(padded.end(), pad, static_cast<BYTE>(pad));

  std::vector<BYTE> result(kBlock + padded.size());
  std::copy(chain.begin(), chain.end(), result.begin());
  if (!RunBlocks(true, key, chain.data(), padded.data(), padded.size(), result.data() + kBlock)) return false;
  output = std::move(result);
  return true;
}

bool DesDecryptText(const BYTE* bytes, std::size_t length, CString& output, const CString& keyText1,
                    const CString& keyText2) {
  using namespace orvo::devmgr;
  if (!bytes || length < 2 * kBlock) return false;
  std::array<BYTE, 16> key{};
  if (!KeyMaterial(keyText1, keyText2, key)) return false;
  const std::size_t cipherLength = (length / kBlock - 1) * kBlock;
  std::vector<BYTE> plain(cipherLength);
  if (!RunBlocks(false, key, bytes, bytes + kBlock, cipherLength, plain.data())) return false;

  // Pad bytes go only when they are all the pad value; otherwise the whole
  // plain text is returned.
  std::size_t plainLength = plain.size();
  const BYTE p = plain.back();
  if (p >= 1 && p <= kBlock &&
      std::all_of(plain.end() - p, plain.end(), [p](BYTE b) { return b == p; })) {
    plainLength -= p;
  }
  // The result is read as a terminated text.
  plainLength = static_cast<std::size_t>(std::find(plain.begin(), plain.begin() + plainLength, 0) - plain.begin());
  output = CString(orvo::platform::NarrowToWide(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plainLength)));
  return true;
}

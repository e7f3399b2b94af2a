#include "devicemanager/storage/saved_sign_in.h"

#include <cwchar>
#include <vector>

#include "devicemanager/storage/des_cipher.h"
#include "devicemanager/storage/text_encodings.h"
#include "platform/base/textconv.h"

namespace orvo::devmgr {

CString EncodeSavedSignIn(const SavedSignIn& record, const CString& key1, const CString& key2) {
  // The reader splits at the first three blanks: a blank in the e-mail
  // would move the password's start. An address holds none.
  CString email = record.email;
  email.Replace(L" ", L"");
  CString plain;
  plain.Format(L"%d %d %s %s", record.saveEmail, record.savePassword, record.saveEmail == 1 ? email.GetString() : L"",
               record.savePassword == 1 ? record.password.GetString() : L"");
  // The enciphered buffer is sized from the plain text, so no length is
  // refused or cut.
  std::vector<BYTE> enciphered;
  if (!DesEncryptText(orvo::platform::WideToNarrow(plain.str()), enciphered, key1, key2)) return CString();
  return CString(Base64Encode(enciphered.data(), enciphered.size()).c_str());
}

bool SavedSignInFits(const CString& value) {
  char narrow[255];
  return CopyToCharBuffer(narrow, value);
}

bool DecodeSavedSignIn(const CString& value, SavedSignIn& record, const CString& key1, const CString& key2) {
  char narrow[255];
  if (value.IsEmpty() || !CopyToCharBuffer(narrow, value)) return false;
  const std::string bytes = Base64Decode(narrow);
  if (bytes.size() < 16) return false;
  CString plain;
  if (!DesDecryptText(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), plain, key1, key2)) return false;

  CString pieces[4];
  int start = 0;
  for (int i = 0; i < 3 && start <= plain.GetLength(); ++i) {
    const int blank = plain.Find(L' ', start);
    pieces[i] = blank < 0 ? plain.Mid(start) : plain.Mid(start, blank - start);
    start = blank < 0 ? plain.GetLength() + 1 : blank + 1;
  }
  if (start <= plain.GetLength()) pieces[3] = plain.Mid(start);
  record.saveEmail = static_cast<int>(std::wcstol(pieces[0], nullptr, 10));
  record.savePassword = static_cast<int>(std::wcstol(pieces[1], nullptr, 10));
  record.email = pieces[2];
  record.password = pieces[3];
  return true;
}

}  // namespace orvo::devmgr

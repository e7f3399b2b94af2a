// The saved sign-in record: "%d %d %s %s" (save-email flag, save-password
// flag, e-mail, password), enciphered and stored as one Base64 line.
#pragma once

#include "platform/base/cstring.h"

namespace orvo::devmgr {

struct SavedSignIn {
  int saveEmail = 0;
  int savePassword = 0;
  CString email;     // empty unless saveEmail is 1
  CString password;  // empty unless savePassword is 1
};

// The stored value; the texts are taken only when their flag is 1, the
// e-mail without blanks (they would split the record wrongly). Empty
// when the cipher failed. A value that does not fit (SavedSignInFits) is
// one the reader refuses, so it must not be stored.
CString EncodeSavedSignIn(const SavedSignIn& record, const CString& key1, const CString& key2);

// Reads a stored value. False (record unchanged) for an empty value, one that
// decodes to fewer than 16 bytes or whose narrow form exceeds 254 bytes, or
// that does not decipher. The plain text is split at its first three blanks,
// so blanks inside the password survive; missing pieces are empty.
bool DecodeSavedSignIn(const CString& value, SavedSignIn& record, const CString& key1, const CString& key2);

// Whether a stored value's narrow form fits the reader's 254 bytes.
bool SavedSignInFits(const CString& value);

}  // namespace orvo::devmgr

// The saved sign-in record: what is stored reads back, whatever blanks the
// e-mail field held.
#include <gtest/gtest.h>

#include "devicemanager/storage/saved_sign_in.h"
#include "platform/base/textconv.h"

namespace {

// The record is split at its first three blanks: a blank pasted around the
// e-mail must neither empty it nor move into the password.
TEST(SavedSignIn, AnEMailWithBlanksReadsBackWithoutThemAndThePasswordWhole) {
  const CString key1 = L"keyA.example.host", key2 = L"keyB_three_words";
  for (const wchar_t* email : {L" a@b.c", L"a@b.c "}) {
    SCOPED_TRACE(orvo::platform::WideToNarrow(email));
    const CString value = orvo::devmgr::EncodeSavedSignIn({1, 1, email, L"p w"}, key1, key2);
    orvo::devmgr::SavedSignIn record;
    ASSERT_TRUE(orvo::devmgr::DecodeSavedSignIn(value, record, key1, key2));
    EXPECT_EQ(record.saveEmail, 1);
    EXPECT_EQ(record.savePassword, 1);
    EXPECT_EQ(record.email, L"a@b.c");
    EXPECT_EQ(record.password, L"p w");
  }
}

}  // namespace

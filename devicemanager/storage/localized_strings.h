// The device manager's localised texts, one per string id, in load order.
#pragma once

#include "platform/base/cstring.h"

struct LocalizedStrings {
  CString noResponse;        // 10302, formatted with an error code
  CString invalidData;       // 10303
  CString serverError;       // 10304, formatted with an error code
  CString enterEmail;        // 10300
  CString password;          // 10301
  CString signingIn;         // 10305
  CString loading;           // 10306
  CString signingOut;        // 10307
  CString signOutQuestion;   // 10308
  CString cameraName;        // 10311
  CString selectCamera;      // 10312
  CString viewSelected;      // 10310
  CString viewAll;           // 10309
  CString selectLanguage;    // 10313
  CString language;          // 10314
  CString ok;                // 10315
  CString saveEmail;         // 10316
  CString savePassword;      // 10317
  CString cameraListChanged; // 10318

  // Fills the members whose id `module` carries; the others keep their
  // texts (empty at first, the previous language's after a change).
  void LoadFrom(HINSTANCE module);
};

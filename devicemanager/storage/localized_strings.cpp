/*
 * Copies the texts of one language module into the LocalizedStrings members. A table pairs each
 * string id with a member pointer, so the load order is independent of the id order.
 */
#include "devicemanager/storage/localized_strings.h"

#include "platform/base/resources.h"

void LocalizedStrings::LoadFrom(HINSTANCE module) {
  const struct {
    unsigned id;
    CString LocalizedStrings::*member;
  } kOrder[] = {
      {10302, &LocalizedStrings::noResponse},      {10303, &LocalizedStrings::invalidData},
      {10304, &LocalizedStrings::serverError},     {10300, &LocalizedStrings::enterEmail},
      {10301, &LocalizedStrings::password},        {10305, &LocalizedStrings::signingIn},
      {10306, &LocalizedStrings::loading},         {10307, &LocalizedStrings::signingOut},
      {10308, &LocalizedStrings::signOutQuestion}, {10311, &LocalizedStrings::cameraName},
      {10312, &LocalizedStrings::selectCamera},    {10310, &LocalizedStrings::viewSelected},
      {10309, &LocalizedStrings::viewAll},         {10313, &LocalizedStrings::selectLanguage},
      {10314, &LocalizedStrings::language},        {10315, &LocalizedStrings::ok},
      {10316, &LocalizedStrings::saveEmail},       {10317, &LocalizedStrings::savePassword},
      {10318, &LocalizedStrings::cameraListChanged},
  };
  // An id that the module lacks leaves its member unchanged, so a partial language keeps the
  // previous texts for the missing ids.
  for (const auto& entry : kOrder) {
    if (const wchar_t* text = orvo::platform::FindString(module, entry.id)) this->*entry.member = text;
  }
}

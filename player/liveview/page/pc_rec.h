// "PC REC": the address the button opens comes from the player's settings
// (EnvInfo.ini, section "General", key "PcRecAddress"; when the player's own
// file names none, from the file the device manager moved into its data
// folder) and goes to the desktop's URL opener as one argument. An address that carries a user
// name or password is refused: it would show on the opener's command line.
#pragma once

#include <functional>

#include "platform/base/cstring.h"

// The address from the settings file; empty when it names none.
CString ReadPcRecAddress(const CString& settingsPath);
// Whether an address may be handed to the opener: "scheme://host..." with
// no user information and no leading dash.
bool IsOpenablePcRecAddress(const CString& address);
// The settings file to read the address from: the player's own when it
// names one, else the device manager's moved copy of it.
CString PcRecSettingsPath(const CString& ownSettingsPath);
// Opens the address from the settings file; nothing without one. Returns
// whether the opener was started.
bool OpenPcRecAddress(const CString& settingsPath);

// Tests see the opened address in place of a started opener.
using UrlOpener = std::function<bool(const CString& address)>;
void SetUrlOpenerForTesting(UrlOpener opener);

// Playing a wave file: sndPlaySoundW hands the file to the desktop's sound
// player (aplay of ALSA) as one argument and returns at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;
constexpr UINT SND_NOSTOP = 0x0010;

// Plays `file` asynchronously (every call is asynchronous here). With
// SND_NOSTOP a sound still playing is not interrupted: the call then plays
// nothing and returns FALSE. A null or empty file plays nothing (FALSE).
// Without SND_NOSTOP a new sound starts beside the one playing.
BOOL sndPlaySoundW(LPCWSTR file, UINT flags);

namespace orvo::sys {
// Tests see the player's argument vector in place of a started program;
// the function returns whether it "started". An empty function restores
// the real player.
using SoundStarter = std::function<bool(const std::vector<std::string>& argv)>;
void SetSoundStarterForTesting(SoundStarter starter);
}  // namespace orvo::sys

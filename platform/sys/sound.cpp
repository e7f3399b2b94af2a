/*
 * sndPlaySoundW works under one lock. It decides whether the last sound is still busy, refuses
 * with SND_NOSTOP when it is, then builds the aplay argument vector. That vector either goes to
 * the test starter or is spawned as a detached child whose pid is kept.
 */
#include "platform/sys/sound.h"

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/base/textconv.h"
#include "platform/sys/spawn.h"

namespace {

orvo::platform::Mutex soundLock;
orvo::sys::SoundStarter testStarter GUARDED_BY(soundLock);
// Holds only the most recent child's pid; a sound started beside another replaces the earlier pid
// here.
pid_t playing GUARDED_BY(soundLock) = -1;
bool testPlaying GUARDED_BY(soundLock) = false;

}  // namespace

BOOL sndPlaySoundW(LPCWSTR file, UINT flags) {
  if (!file || !*file) return FALSE;
  orvo::platform::MutexLock lock(soundLock);
  // Only the sound started last counts; an earlier one still playing does not make the call busy.
  const bool busy = testStarter ? testPlaying : (playing > 0 && orvo::sys::ChildRunning(playing));
  if ((flags & SND_NOSTOP) && busy) return FALSE;
  // "--" keeps a file name that starts with a dash from reading as an option.
  const std::vector<std::string> argv = {"aplay", "-q", "--", orvo::platform::WideToNarrow(file)};
  if (testStarter) {
    // Stays at the starter's answer until the next call or the next SetSoundStarterForTesting,
    // since nothing else marks a test sound finished.
    testPlaying = testStarter(argv);
    return testPlaying ? TRUE : FALSE;
  }
  // A failed spawn stores a negative value, so the next call does not count as busy.
  playing = orvo::sys::SpawnDetached(argv);
  if (playing < 0) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Sound",
                             L"no sound player (aplay) could be started");
    return FALSE;
  }
  return TRUE;
}

namespace orvo::sys {
void SetSoundStarterForTesting(SoundStarter starter) {
  orvo::platform::MutexLock lock(soundLock);
  testStarter = std::move(starter);
  // Cleared so a sound "started" under an earlier starter cannot block SND_NOSTOP for the next
  // one.
  testPlaying = false;
}
}  // namespace orvo::sys

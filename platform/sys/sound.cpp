#include "platform/sys/sound.h"

#include <mutex>

#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "platform/sys/spawn.h"

namespace {

std::mutex soundLock;
orvo::sys::SoundStarter testStarter;
pid_t playing = -1;
bool testPlaying = false;

}  // namespace

BOOL sndPlaySoundW(LPCWSTR file, UINT flags) {
  if (!file || !*file) return FALSE;
  std::lock_guard lock(soundLock);
  const bool busy = testStarter ? testPlaying : (playing > 0 && orvo::sys::ChildRunning(playing));
  if ((flags & SND_NOSTOP) && busy) return FALSE;
  // "--" keeps a file name that starts with a dash from reading as an option.
  const std::vector<std::string> argv = {"aplay", "-q", "--", orvo::platform::WideToNarrow(file)};
  if (testStarter) {
    testPlaying = testStarter(argv);
    return testPlaying ? TRUE : FALSE;
  }
  playing = orvo::sys::SpawnDetached(argv);
  if (playing < 0) {
    OutputDebugStringW(L"Sound: no sound player (aplay) could be started\n");
    return FALSE;
  }
  return TRUE;
}

namespace orvo::sys {
void SetSoundStarterForTesting(SoundStarter starter) {
  std::lock_guard lock(soundLock);
  testStarter = std::move(starter);
  testPlaying = false;
}
}  // namespace orvo::sys

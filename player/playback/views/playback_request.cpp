#include <algorithm>
#include <chrono>

#include "platform/ui/window/messages.h"
#include "player/playback/views/playback_shared.h"

void PlaybackRequest::Post(UINT message, LPARAM lParam) const {
  const HWND window = shared->window.load();
  if (window && IsWindow(window)) PostMessageW(window, message, static_cast<WPARAM>(id), lParam);
}

bool PlaybackRequest::Alive() const {
  const HWND window = shared->window.load();
  return window && IsWindow(window) && lease.Alive();
}

void PlaybackRequest::AnnouncePicture() const {
  std::unique_lock lock(shared->mutex);
  const uint64_t number = ++shared->picturesAnnounced;
  lock.unlock();
  Post(WM_PLAYBACK_PICTURE, static_cast<LPARAM>(number));
  lock.lock();
  orvo::platform::WaitAlive(lock, shared->pictureTaken, std::chrono::seconds(2), [&] { return shared->picturesTaken >= number; });
}

void PlaybackRequest::PauseWhileAlive(DWORD ms) const {
  const DWORD start = GetTickCount();
  while (Alive()) {
    const DWORD passed = GetTickCount() - start;
    if (passed >= ms) return;
    Sleep(std::min<DWORD>(ms - passed, 50));
  }
}

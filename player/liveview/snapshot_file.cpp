/*
 * Finds or makes the snapshot folder, writes a 24-bit bitmap from raw rows, and shows the folder
 * after a save. The folder opener is shared state under one mutex. A replacement set through
 * SetSnapshotFolderShower takes over from spawning xdg-open on every later call.
 */
#include "player/liveview/snapshot_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/debug_output.h"
#include "platform/sys/spawn.h"
#include "player/resources/resource.h"

namespace {

// Guards `shower`, which SetSnapshotFolderShower writes and ShowSnapshotFolder reads.
std::mutex showerLock;
FolderShower shower;

// Writes the lowest byte first: 0x00012345 over 4 bytes gives 45 23 01 00.
void PutLE(BYTE* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

// A folder that already exists counts as made.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

}  // namespace

// Returns empty when HOME is unset or empty, when the string resource is missing or empty, or when
// either folder cannot be made. Documents is made first because mkdir makes one level only.
CString LiveSnapshotFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  CString name;
  if (!name.LoadString(IDS_SNAPSHOT_FOLDER) || name.IsEmpty()) return {};
  const std::string documents = std::string(home) + "/Documents";
  const std::string folder = documents + "/" + CStringA(name).GetString();
  if (!MakeFolder(documents) || !MakeFolder(folder)) return {};
  return CString(folder.c_str());
}

// `header` must hold kBmpFileHeaderBytes. The file size is 54 + stride*height, and pixels start at
// offset 54. The fields set are 40 (information header size), 1 plane and 24 bits. The memset
// leaves compression at 0. Example: height 2 and stride 8 give a 16-byte image and a 70-byte file.
void FillBmpFileHeader(BYTE* header, int width, int height, int stride) {
  const uint32_t pixels = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
  std::memset(header, 0, kBmpFileHeaderBytes);
  header[0] = 'B';
  header[1] = 'M';
  PutLE(header + 2, kBmpFileHeaderBytes + pixels, 4);
  PutLE(header + 10, 54, 4);
  PutLE(header + 14, 40, 4);
  PutLE(header + 18, static_cast<uint32_t>(width), 4);
  PutLE(header + 22, static_cast<uint32_t>(height), 4);  // bottom-up rows
  PutLE(header + 26, 1, 2);
  PutLE(header + 28, 24, 2);
  PutLE(header + 34, pixels, 4);
}

// Reads stride*height bytes from `rows`, so the caller's buffer must be that long. The file is
// closed even after a short write, and both the writes and the close must succeed.
BOOL WriteBmpSnapshotFile(const CString& path, int width, int height, int stride, const BYTE* rows) {
  if (width <= 0 || height <= 0 || !rows) return FALSE;
  const uint32_t pixels = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
  BYTE header[kBmpFileHeaderBytes];
  FillBmpFileHeader(header, width, height, stride);
  std::FILE* file = std::fopen(CStringA(path).GetString(), "wb");
  if (!file) return FALSE;
  const bool written =
      std::fwrite(header, 1, sizeof header, file) == sizeof header && std::fwrite(rows, 1, pixels, file) == pixels;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

void SetSnapshotFolderShower(FolderShower next) {
  std::lock_guard lock(showerLock);
  shower = std::move(next);
}

// The replacement runs under the lock, so calling SetSnapshotFolderShower from inside it would
// block on the non-recursive mutex. A failed spawn is only logged.
void ShowSnapshotFolder(const CString& folder) {
  {
    std::lock_guard lock(showerLock);
    if (shower) {
      shower(folder);
      return;
    }
  }
  // The folder goes to the opener as one argument, never through a shell.
  if (orvo::sys::SpawnDetached({"xdg-open", CStringA(folder).GetString()}) < 0)
    OutputDebugStringW(L"Live view: the snapshot folder cannot be shown\n");
}

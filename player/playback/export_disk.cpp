/*
 * Checks through statvfs whether the disk holding a folder has fewer available blocks than the
 * requested free room needs.
 */
#include "player/playback/export_disk.h"

#include <sys/statvfs.h>

bool ExportDiskNearlyFull(const std::string& folder, uint64_t minFreeBytes) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return false;
  // f_bavail counts in f_frsize units; a zero f_frsize falls back to f_bsize.
  const uint64_t blockSize = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
  if (blockSize == 0) return false;
  const uint64_t freeBlocks = disk.f_bavail;
  // Counted in blocks, so no size of any disk overflows.
  const uint64_t neededBlocks = minFreeBytes / blockSize + (minFreeBytes % blockSize != 0 ? 1 : 0);
  return freeBlocks < neededBlocks;
}

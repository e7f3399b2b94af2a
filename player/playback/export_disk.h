// The room left on the disk a clip is written to. An export that fills the
// disk would leave the system and the program no room to write anything
// else, so it ends while some room is left.
#pragma once

#include <cstdint>
#include <string>

// The room an export leaves on its clip's disk.
constexpr uint64_t EXPORT_MIN_FREE_BYTES = uint64_t{256} << 20;

// Whether the disk holding `folder` (UTF-8) has less than `minFreeBytes`
// free for this user. A folder whose disk cannot be asked counts as having
// room: a write that fails there ends the export by itself.
bool ExportDiskNearlyFull(const std::string& folder, uint64_t minFreeBytes);

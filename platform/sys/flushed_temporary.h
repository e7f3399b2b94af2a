// A file written whole under a temporary name beside its final path and
// flushed to the disk, for callers that then give it the final name with
// one call (rename, link): a crash, a power loss or a full disk leaves at
// most a stray temporary, never a short file under the final name.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace orvo::platform {

// Writes `bytes` into a new file "<path>.XXXXXX" with permissions `mode`
// and flushes it to the disk; its name goes to `temp`. False when it
// cannot: errno tells why, and no temporary is left.
bool WriteFlushedTemporary(const std::string& path, std::string_view bytes, mode_t mode, std::string& temp);

// Flushes the folder that holds `path`, so that a name just given or taken
// away there survives a power loss.
bool FlushFolderOf(const std::string& path);

}  // namespace orvo::platform

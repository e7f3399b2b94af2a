// Starting a helper program (an opener, a sound player) without waiting for
// it: an argument vector (a bare name searched on PATH), never a shell, so no text of the
// arguments can change what runs.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvo::sys {

// Starts argv[0] with the arguments; the child is reaped on a helper thread.
// Returns the child's process id, or -1 (errno says why) when it could not
// be started.
pid_t SpawnDetached(const std::vector<std::string>& argv);

// Whether a child started by SpawnDetached still runs.
bool ChildRunning(pid_t child);

}  // namespace orvo::sys

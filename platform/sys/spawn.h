// Starting another program (an opener, a sound player, the player) without
// waiting for it: an argument vector (a bare name searched on PATH), never a
// shell, so no text of the arguments can change what runs. The child gets
// standard input, output and error and no other descriptor of this process.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace orvo::sys {

// Starts argv[0] with the arguments; the child is reaped on a helper thread.
// Returns the child's process id, or -1 (errno says why) when it could not
// be started.
pid_t SpawnDetached(const std::vector<std::string>& argv);

// As SpawnDetached, with `input` on the child's standard input: the helper
// thread writes it, closes the pipe (the child then reads its end) and reaps
// the child. A child that ends before taking it all only cuts the write
// short, with a diagnostic line.
pid_t SpawnWithInput(const std::vector<std::string>& argv, std::string input);

// Whether a child started here still runs.
bool ChildRunning(pid_t child);

}  // namespace orvo::sys

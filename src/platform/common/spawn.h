// Starting helper programs inside common/: always an argument vector looked
// up in PATH (posix_spawnp), never a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts args[0] with the given arguments; when stdoutFd >= 0 the child's
// standard output is that descriptor. The child's pid, or -1 when it could
// not be started (not installed, no permission). The caller waits for it.
pid_t commonSpawn(const std::vector<std::string>& args, int stdoutFd);

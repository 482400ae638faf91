#pragma once
// The shell's "open" verb and program start, as the programs call them. Each
// call goes to the installed ShellProvider (the real system unless a test
// installed another). No call ever passes through a shell: arguments reach the
// started program exactly as given.
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/ShellProvider.h"

namespace platform {

// Opens a file, folder or address (http:, mailto:, ...) with the desktop's
// handler (xdg-open), without waiting for it. False for an empty string, for a
// local file that does not exist, or when the handler cannot be started; true
// says only that the handler started. Any thread.
bool ShellOpen(const std::string& pathOrUrl);
// Whether the desktop's handler that ShellOpen starts is installed; when it is
// not, every ShellOpen fails. Any thread.
bool ShellCanOpen();

// Starts program (a path, or a name looked up in PATH) with args as a new
// process detached from this one: it outlives us and is never waited for.
// hidden asks the program to keep its windows hidden at start: it gets
// KIVO_START_HIDDEN=1 in its environment (and the variable is removed
// otherwise, so it does not pass on). False when the program cannot be started
// (missing, not executable, empty name). Any thread.
bool StartProgram(const std::string& program, const std::vector<std::string>& args, bool hidden);

// Splits commandLine (SplitCommandLine) and starts its first word with the rest
// as arguments; false for a line without words or when the start fails.
bool RunCommandLine(const std::string& commandLine, bool hidden);

// Installs provider for every later call and returns the one it replaces (the
// real system the first time). nullptr installs the real system again. Call it
// while no other thread is using the shell; the caller owns what comes back.
std::unique_ptr<ShellProvider> SetShellProvider(std::unique_ptr<ShellProvider> provider);

}  // namespace platform

#pragma once
// The show state a program was started with. A program started hidden
// (StartProgram with hidden, which puts KIVO_START_HIDDEN=1 in its
// environment) keeps its first main window hidden: the first ShowWindow of a
// top-level window that is not a tool window leaves it as it is, as the
// window system applies a new process's show state to its first ShowWindow.
// User-interface thread only.
namespace platform {

// True once, at the first call after a hidden start: the caller leaves its
// window hidden. False for every later call and in a program started normally.
bool TakeStartHidden();
// Reads the environment again, so that the next TakeStartHidden answers as at
// a fresh start (for tests).
void ResetStartupShow();

}  // namespace platform

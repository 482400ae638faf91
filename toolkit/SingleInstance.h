#pragma once
// One running copy per program: a program's start-up asks whether another
// copy already shows the main window with its caption, and if so brings that
// window forward and ends instead of starting a second copy:
//
//     if (ActivateRunningInstance("KIVOEDIT")) return 0;
//
// Two starts at the same instant: a plain "find the window, else create it"
// leaves a gap between the look and the window's creation in which a second
// start sees nothing. The gap is closed with a claim: the first start that
// finds no window takes an exclusive lock on a file in the private runtime
// folder, named after a hash of the caption, and keeps it until the process
// ends (the system drops it then, also after a crash). A start that finds the
// claim taken but no window yet waits for the claimant's window to appear.
// The lock files stay in the runtime folder: removing them would reopen the
// gap for a start that has just opened the old file.
#include <chrono>
#include <string_view>

// Looks for a top-level window captioned exactly caption, in this process and
// in the user's other processes. When there is one, restores it if it is
// minimised, brings it to the front and returns true: the caller should end.
// Otherwise claims the caption for this process and returns false: the
// caller goes on to make its window.
//
// When another process holds the claim but has no such window yet, waits up
// to startupWait for that window (and brings it forward: true) or for the
// claimant to end (the claim passes to this process: false). Should the
// claimant still show no window after startupWait, returns false without the
// claim, as a start without the claim would have done: a hung or unusually
// slow first copy never keeps the program from starting.
//
// Without a usable runtime folder (not private to the user) no claim is made
// and only the window is looked for. UI thread; a QApplication must exist
// (the question goes to the other programs through the event-loop-driven
// message hub, which this call starts if needed).
bool ActivateRunningInstance(std::string_view caption,
                             std::chrono::milliseconds startupWait = std::chrono::seconds(10));

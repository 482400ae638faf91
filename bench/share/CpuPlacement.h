#pragma once
// Where the two ends of a download run: the benchmarks pin them, since a
// lock-step exchange costs several times more when its two ends wake each
// other across CPUs than when they take turns on one.
#include <sys/types.h>

#include <string>
#include <vector>

namespace sharebench {

struct Placement {
    std::string name;
    int serverCpu = -1;  // -1: wherever the scheduler likes (every CPU allowed at start)
    int clientCpu = -1;
};

// The CPUs this process may run on at start, in order.
std::vector<int> AllowedCpus();
// Both ends on the first allowed CPU; one CPU each (when there are two);
// unpinned.
std::vector<Placement> Placements();
// Pins the calling thread (pid 0) or a process to cpu; -1 gives back every
// CPU allowed at start. False when the system refuses.
bool Pin(pid_t who, int cpu);
// "CPU 0", or "any" for -1.
std::string CpuName(int cpu);

}  // namespace sharebench

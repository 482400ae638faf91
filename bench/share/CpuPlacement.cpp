/*
 * Chooses CPU pairs for two processes and applies them, working from the affinity set saved by
 * StartSet.
 */
#include "CpuPlacement.h"

#include <sched.h>

namespace sharebench {

namespace {

// Saved at the first call. Pin reads it before changing affinity, so its own first pin cannot
// narrow what -1 restores.
const cpu_set_t& StartSet() {
    static const cpu_set_t set = [] {
        cpu_set_t s;
        CPU_ZERO(&s);
        sched_getaffinity(0, sizeof s, &s);
        return s;
    }();
    return set;
}

}  // namespace

std::vector<int> AllowedCpus() {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &StartSet())) cpus.push_back(cpu);
    return cpus;
}

std::vector<Placement> Placements() {
    const std::vector<int> cpus = AllowedCpus();
    std::vector<Placement> placements;
    if (cpus.empty()) return placements;
    // With CPUs 2 and 3 allowed the pairs are 2/2, 2/3 and unpinned; with one CPU the middle pair
    // is left out.
    placements.push_back({"same CPU", cpus[0], cpus[0]});
    if (cpus.size() > 1) placements.push_back({"one CPU each", cpus[0], cpus[1]});
    placements.push_back({"unpinned", -1, -1});
    return placements;
}

bool Pin(pid_t who, int cpu) {
    cpu_set_t set = StartSet();
    if (cpu >= 0) {
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
    }
    return sched_setaffinity(who, sizeof set, &set) == 0;
}

std::string CpuName(int cpu) { return cpu < 0 ? "any" : "CPU " + std::to_string(cpu); }

}  // namespace sharebench

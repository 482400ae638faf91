#pragma once
// One program the benchmark starts: spawned with its own environment and
// working folder, ended by its process id only.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace startupbench {

class SpawnedProgram {
public:
    using Clock = std::chrono::steady_clock;

    // env: "NAME=value" entries, the whole environment of the program;
    // quiet: its standard output goes to /dev/null.
    SpawnedProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& folder, bool quiet = false);
    ~SpawnedProgram();
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // The moment just before the process was made.
    Clock::time_point StartedAt() const { return m_startedAt; }
    bool Running();
    // True when it ended within the time.
    bool WaitForExit(std::chrono::milliseconds within);
    // Whether it ended by itself with status 0 (after WaitForExit).
    bool Succeeded() const { return m_reaped && m_status == 0; }
    // SIGTERM, then SIGKILL when it does not end within a few seconds.
    void End();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = -1;
    Clock::time_point m_startedAt;
};

}  // namespace startupbench

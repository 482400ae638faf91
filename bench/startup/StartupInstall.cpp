/*
 * Builds a throwaway installation in a fresh folder under /tmp, together with the environment that
 * leads programs to it. Prepare first makes the folder, then the environment, because the install
 * step and kivo-setroot already run with it, and writes the configuration file last. The
 * destructor deletes the whole tree, so programs started from it should have ended by then.
 */
#include "StartupInstall.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpawnedProgram.h"

extern char** environ;

namespace startupbench {

namespace {

// Variables of the caller's that would change what the programs do.
constexpr const char* kDropped[] = {"DISPLAY=",          "WAYLAND_DISPLAY=",  "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=",
                                    "XDG_RUNTIME_DIR=",  "XDG_DATA_HOME=",    "XDG_CACHE_HOME=",  "KIVO_START_HIDDEN=",
                                    "KIVO_TEST_CAMERA=", "KIVO_TEST_SOUND="};

// A loopback port nobody listens on now, so that the sharing program the
// editor starts does not meet another one on its usual port.
int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    // The zeroed port makes bind pick a free one, which getsockname then reads back. The socket is
    // closed again before the return, so the number is not reserved; 0 means that a step failed.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // Only standard output is silenced, so the program's own errors still reach the terminal. One
    // that overruns the two minutes is ended by p's destructor.
    SpawnedProgram p(program, args, env, "", true);
    if (p.Started() && p.WaitForExit(std::chrono::minutes(2)) && p.Succeeded()) return true;
    std::fprintf(stderr, "bench_startup: %s failed\n", program.c_str());
    return false;
}

}  // namespace

StartupInstall::~StartupInstall() {
    if (!m_root.empty()) std::filesystem::remove_all(m_root);
}

bool StartupInstall::Prepare(const std::string& buildDir, const std::string& display) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/kivo-startup-XXXXXX";
    if (!mkdtemp(folder)) return false;
    m_root = folder;
    namespace fs = std::filesystem;
    for (const char* sub : {"config", "runtime", "data", "cache"}) fs::create_directories(m_root + "/" + sub);
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask left.
    chmod((m_root + "/runtime").c_str(), 0700);

    m_env.clear();
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        // Matches at the start of the entry only. The "=" in each prefix keeps longer names:
        // "DISPLAY=:0" is dropped, "DISPLAY_X=1" stays.
        for (const char* prefix : kDropped) dropped = dropped || entry.rfind(prefix, 0) == 0;
        if (!dropped) m_env.push_back(entry);
    }
    m_env.push_back("DISPLAY=" + display);
    m_env.push_back("QT_QPA_PLATFORM=xcb");
    m_env.push_back("XDG_CONFIG_HOME=" + m_root + "/config");
    m_env.push_back("XDG_RUNTIME_DIR=" + m_root + "/runtime");
    m_env.push_back("XDG_DATA_HOME=" + m_root + "/data");
    m_env.push_back("XDG_CACHE_HOME=" + m_root + "/cache");
    // The viewer's built-in test camera, also on a machine that has a real one.
    m_env.push_back("KIVO_TEST_CAMERA=1");

    const std::string root = m_root + "/Kivo";
    // SpawnedProgram takes a path and does not search PATH, so env looks up cmake. The && keeps
    // kivo-setroot from running on a failed install.
    if (!Run("/usr/bin/env", {"cmake", "--install", buildDir, "--prefix", root}, m_env) ||
        !Run(buildDir + "/tools/kivo-setroot", {root}, m_env))
        return false;
    fs::create_directories(root + "/Config");
    std::ofstream config(root + "/Config/Config.ini");
    config << "[COMMMGR]\nADDRESS=127.0.0.1\nPORT=" << FreeLoopbackPort() << "\n";
    return static_cast<bool>(config);
}

void StartupInstall::ForgetProcess(long pid) const {
    std::error_code ignored;
    // The error code overload keeps a socket that is already gone from throwing.
    std::filesystem::remove(m_root + "/runtime/kivo/" + std::to_string(pid) + ".sock", ignored);
}

}  // namespace startupbench

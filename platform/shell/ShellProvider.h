#pragma once
// The seam behind opening documents and starting programs. The programs call
// the free functions of Shell.h; those hand the work to the installed
// provider: the real system normally, a recording in tests.
#include <string>
#include <vector>

namespace platform {

class ShellProvider {
public:
    virtual ~ShellProvider() = default;
    // Opens a file, folder or address with the desktop's handler; whether the
    // handler could be started.
    virtual bool Open(const std::string& pathOrUrl) = 0;
    // Whether the desktop's handler for Open is there at all.
    virtual bool HasOpener() const { return true; }
    // Starts program with args as a detached process; whether it started.
    virtual bool Start(const std::string& program, const std::vector<std::string>& args, bool hidden) = 0;
};

}  // namespace platform

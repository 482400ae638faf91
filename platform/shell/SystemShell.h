#pragma once
// The shell provider of a running program: xdg-open for the "open" verb and
// detached processes for program start, both started argv-style.
#include "platform/shell/ShellProvider.h"

namespace platform {

class SystemShell : public ShellProvider {
public:
    // See ShellOpen and StartProgram in Shell.h for the exact behaviour.
    bool Open(const std::string& pathOrUrl) override;
    // xdg-open is on the PATH.
    bool HasOpener() const override;
    bool Start(const std::string& program, const std::vector<std::string>& args, bool hidden) override;
};

}  // namespace platform

#include "Shell.h"

#include <mutex>

#include "platform/shell/CommandLine.h"
#include "platform/shell/SystemShell.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::unique_ptr<ShellProvider> g_provider;

ShellProvider& Provider() {
    std::lock_guard lock(g_mutex);
    if (!g_provider) g_provider = std::make_unique<SystemShell>();
    return *g_provider;
}

}  // namespace

bool ShellOpen(const std::string& pathOrUrl) { return Provider().Open(pathOrUrl); }

bool ShellCanOpen() { return Provider().HasOpener(); }

bool StartProgram(const std::string& program, const std::vector<std::string>& args, bool hidden) {
    return Provider().Start(program, args, hidden);
}

bool RunCommandLine(const std::string& commandLine, bool hidden) {
    auto words = SplitCommandLine(commandLine);
    if (words.empty()) return false;
    const std::string program = words.front();
    words.erase(words.begin());
    return StartProgram(program, words, hidden);
}

std::unique_ptr<ShellProvider> SetShellProvider(std::unique_ptr<ShellProvider> provider) {
    std::lock_guard lock(g_mutex);
    std::unique_ptr<ShellProvider> previous = std::move(g_provider);
    if (!previous) previous = std::make_unique<SystemShell>();
    g_provider = provider ? std::move(provider) : std::make_unique<SystemShell>();
    return previous;
}

}  // namespace platform

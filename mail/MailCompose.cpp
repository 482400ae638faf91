#include "mail/MailCompose.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/shell/Shell.h"

namespace mail {
namespace {

// Whether path names a regular file this process can read.
bool IsReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

std::string XdgEmailProgram() {
    const char* set = std::getenv("KIVO_XDG_EMAIL");
    if (set && *set) return set;
    return FindInPath("xdg-email");
}

std::vector<std::string> ComposeArguments(const ComposeRequest& request) {
    // xdg-email refuses an option with an empty value: empty ones are left out.
    std::vector<std::string> args{"--utf8"};
    if (!request.subject.empty()) args.insert(args.end(), {"--subject", request.subject});
    if (!request.body.empty()) args.insert(args.end(), {"--body", request.body});
    if (!request.attachment.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(request.attachment, error);
        args.push_back("--attach");
        args.push_back(error ? request.attachment : absolute.string());
    }
    return args;
}

ComposeResult ComposeInMailProgram(const ComposeRequest& request) {
    const std::string program = XdgEmailProgram();
    struct stat info {};
    if (program.empty() || ::stat(program.c_str(), &info) != 0) return ComposeResult::Missing;
    if (!request.attachment.empty() && !IsReadableFile(request.attachment)) return ComposeResult::Unreadable;
    return platform::StartProgram(program, ComposeArguments(request), false) ? ComposeResult::Started
                                                                             : ComposeResult::Unusable;
}

}  // namespace mail

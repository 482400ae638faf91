#include "CctvFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string CctvFileName(const std::string& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/cctv%03d.jpg", number);
    return folder + name;
}

int DeleteFilesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    int deleted = 0;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // symlink_status: a link to a folder is a file of this folder, and only the link goes.
        if (fs::is_directory(it->symlink_status(statusError)) || statusError) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++deleted;
    }
    return deleted;
}

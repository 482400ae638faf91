// kivo-setroot ROOT: records ROOT as the install root of this user, where the
// programs look for it first. Used by the set-up script after installing.
#include <cstdio>
#include <string>

#include "toolkit/InstallFolders.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: kivo-setroot INSTALL_ROOT\n");
        return 2;
    }
    if (!RecordInstallRoot(argv[1])) {
        std::fprintf(stderr, "kivo-setroot: cannot record the install root\n");
        return 1;
    }
    std::printf("install root: %s\n", argv[1]);
    return 0;
}

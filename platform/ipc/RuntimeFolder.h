#pragma once
// The per-user folder where every running program keeps its message socket.
#include <string>

namespace platform::ipc {

class RuntimeFolder {
public:
    // $XDG_RUNTIME_DIR/kivo, or /tmp/kivo-<uid> when that variable is unset
    // or not an absolute path. Pure: touches nothing on disk.
    static std::string Path();

    // Creates the folder (mode 0700) when missing and checks that it is one
    // we may trust: a real folder (not a symbolic link), owned by our user,
    // with no group or other permissions. Returns the path, or an empty
    // string with *error saying why it was refused. Any thread.
    static std::string Prepare(std::string* error);
};

}  // namespace platform::ipc

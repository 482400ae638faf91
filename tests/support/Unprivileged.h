#pragma once
// Permission checks as a user meets them. Root reads and writes whatever it
// likes, so a test of "this folder is read-only" or "this file cannot be
// read" proves nothing when run as root (as CI runs). UnprivilegedRun runs
// a check in a child process that, under root, first drops to the
// unprivileged user nobody; under any other user it runs as that user.
#include <sys/types.h>

#include <functional>
#include <string>

namespace kivo::test {

class UnprivilegedRun {
public:
    // Makes a folder of its own in /tmp that the child's user owns.
    UnprivilegedRun();
    ~UnprivilegedRun();  // removes the folder
    UnprivilegedRun(const UnprivilegedRun&) = delete;
    UnprivilegedRun& operator=(const UnprivilegedRun&) = delete;

    // The folder the check works in; empty when it could not be made.
    const std::string& Folder() const { return m_folder; }
    // Runs check in the child; true when it returned true. False as well
    // when the child could not be started or could not drop its rights.
    bool Run(const std::function<bool()>& check) const;

private:
    std::string m_folder;
    uid_t m_uid;
    gid_t m_gid;
};

}  // namespace kivo::test

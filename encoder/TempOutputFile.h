#pragma once
// The output is written under a hidden temporary name in the target's folder
// and renamed to the target only once it is complete, so a file under the
// target name is always a whole result. The temporary file is removed when
// this object goes without Commit (failure, cancel, exception).
#include <string>

namespace encoder {

class TempOutputFile {
public:
    // Creates ".<name>.<random>.part" beside target, with the permissions a
    // new file gets from the umask. Check Created() for the outcome.
    explicit TempOutputFile(std::string target);
    ~TempOutputFile();
    TempOutputFile(const TempOutputFile&) = delete;
    TempOutputFile& operator=(const TempOutputFile&) = delete;

    bool Created() const { return !m_temp.empty(); }
    const std::string& Path() const { return m_temp; }
    const std::string& Target() const { return m_target; }

    // Moves the temporary file to the target name, replacing an older file
    // there. False when the rename fails; the temporary file is then removed.
    bool Commit();

private:
    std::string m_target;
    std::string m_temp;
};

}  // namespace encoder

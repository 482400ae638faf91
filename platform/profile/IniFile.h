#pragma once
// Reading and updating INI files on disk.
//
// An update takes an exclusive flock() on the file's folder (which serialises
// writers in this and in other processes without leaving lock files about),
// reads the file, applies the edit, writes the result to a new file beside it,
// syncs it and renames it over the old one. A crash at any moment leaves
// either the old file or the new one, never a mixture. A file that is a
// symbolic link is updated through the link. An existing file keeps its
// permission bits; a new one gets 0666 less the umask.
#include <functional>
#include <optional>
#include <string>

#include "platform/profile/IniDocument.h"

namespace platform {

// Reads the file. A missing file reads as an empty document; nullopt when the
// path names something that exists but cannot be read (a folder, no
// permission). Any thread.
std::optional<IniDocument> ReadIniFile(const std::string& path);

enum class MissingFolders { Fail, Create };

// Applies `edit` to the file's current contents and writes them back
// atomically; the file is created when missing. With MissingFolders::Create,
// missing parent folders are made with mode 0700. Returns false, with the file
// as it was, when the file cannot be read or written; an edit that changes
// nothing writes nothing (and creates no file). Any thread; `edit` runs with
// the folder locked and must not update files in the same folder.
bool UpdateIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit,
                   MissingFolders folders = MissingFolders::Fail);

}  // namespace platform

#pragma once
// The desktop's shared thumbnail cache (the freedesktop.org thumbnail
// managing standard), "normal" size: PNG pictures of at most 128 x 128
// pixels in $XDG_CACHE_HOME/thumbnails/normal, each named by the MD5 of its
// file's URI and carrying that URI (Thumb::URI) and the file's modification
// time in whole seconds (Thumb::MTime). An entry whose URI or time does not
// match its file is stale and is never shown; file managers and other
// programs share the same entries. Any thread; different threads may use
// one cache at once.
#include <cstdint>
#include <string>

#include "imaging/Pixels.h"

namespace imaging::thumbnails {

inline constexpr int kNormalSize = 128;

class ThumbnailCache {
public:
    // folder: where the entries live (made 0700 on the first write when
    // missing).
    explicit ThumbnailCache(std::string folder);

    // $XDG_CACHE_HOME/thumbnails/normal, $HOME/.cache/... when unset or not
    // absolute; empty when neither gives an absolute folder.
    static std::string DefaultFolder();
    // file:// and the absolute path, with every byte but letters, digits
    // and -_.~!$&'()*+,/:=@ written as %XX (upper-case hex), as the desktop's
    // file managers spell it.
    static std::string FileUri(const std::string& absolutePath);
    // The entry's file name for a URI: 32 lower-case hex digits of its MD5
    // and ".png".
    static std::string EntryName(const std::string& uri);

    const std::string& Folder() const { return m_folder; }
    std::string EntryPath(const std::string& absolutePath) const;

    // The file's size and modification time in whole seconds; false when
    // it cannot be looked up.
    static bool FileStamp(const std::string& absolutePath, std::int64_t& mtime, std::int64_t& size);

    // True when a valid entry for the file exists: its URI and time match
    // (and its size, when it records one). Reads only the entry's text.
    bool IsValid(const std::string& absolutePath, std::int64_t mtime) const;
    // A valid entry's picture into out: kSuccess, or a code below 1 (no
    // entry, a stale or damaged one) with out untouched.
    int Read(const std::string& absolutePath, std::int64_t mtime, Pixels& out) const;
    // Writes the entry for the file: the picture (at most kNormalSize a
    // side), its URI, time and size. Written to a private temporary file
    // (mode 0600) in the folder and renamed over the entry, so readers never
    // see half an entry. kSuccess or kErrorFileWrite.
    int Write(const std::string& absolutePath, std::int64_t mtime, std::int64_t size, const Pixels& thumbnail) const;

private:
    std::string m_folder;
};

}  // namespace imaging::thumbnails

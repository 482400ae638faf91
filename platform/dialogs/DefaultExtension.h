#pragma once
// The default-extension rule of the file dialogs.
#include <string>

namespace platform {

// The path a file dialog returns for a typed name, given the request's default
// extension. The rule:
//  - Only the last path component is looked at (a dot in a folder name does
//    not count): "my.dir/clip" has no extension.
//  - A name whose last component holds a dot anywhere counts as having an
//    extension and is returned as typed: "clip.mov", "clip." and ".hidden"
//    stay unchanged.
//  - Otherwise "." and the default extension are appended ("clip" -> "clip.jpg").
//  - A leading dot of the default extension is ignored ("jpg" and ".jpg" are
//    the same); an empty default extension appends nothing.
//  - An empty path, or one ending in '/' (a folder), is returned unchanged.
// Pure; never fails.
std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt);

}  // namespace platform

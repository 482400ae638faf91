/*
 * Derives the path and format to save under from the file name and, for save-as, the chosen
 * filter.
 */
#include "editor/pictureeditor/SaveNaming.h"

#include "imaging/ErrorCodes.h"

namespace editor {
namespace {

// Finds the extension anywhere in the name, not just at its end: "a.jpg.png" holds ".jpg".
bool NameHolds(const std::string& path, const char* extension) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.find(extension, name) != std::string::npos;
}

}  // namespace

SaveTarget SaveTargetFor(const std::string& currentPath) {
    if (NameHolds(currentPath, ".jpg")) return {currentPath, imaging::kFileJpeg};
    if (NameHolds(currentPath, ".bmp")) return {currentPath, imaging::kFileBmp};
    return {currentPath + ".jpg", imaging::kFileJpeg};
}

SaveTarget SaveAsTargetFor(const std::string& chosenPath, int filterIndex) {
    const bool bmp = filterIndex == 2;
    const char* extension = bmp ? ".bmp" : ".jpg";
    const int format = bmp ? imaging::kFileBmp : imaging::kFileJpeg;
    // Only the chosen format's extension counts: "a.bmp" with filter 1 becomes "a.bmp.jpg", a
    // JPEG.
    if (NameHolds(chosenPath, extension)) return {chosenPath, format};
    return {chosenPath + extension, format};
}

}  // namespace editor

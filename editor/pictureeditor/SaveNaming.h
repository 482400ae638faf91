#pragma once
// Where and how the picture editor saves: the format follows the file name,
// and a name without a known extension gets one. The searches count case
// (a.JPG is saved as a.JPG.jpg, beside the old file) and look at the file
// name only, so a folder called "x.jpg" does not make a PNG inside it a JPEG.
#include <string>

namespace editor {

struct SaveTarget {
    std::string path;
    int format = 0;  // imaging::kFileJpeg or kFileBmp
};

// The save command: a name holding ".jpg" is saved as JPEG, else one holding
// ".bmp" as BMP, else ".jpg" is appended and it is saved as JPEG.
SaveTarget SaveTargetFor(const std::string& currentPath);

// The save-as command: filter 2 ("Bitmap File") saves BMP with ".bmp", any
// other JPEG with ".jpg"; the extension is appended unless the name holds it.
SaveTarget SaveAsTargetFor(const std::string& chosenPath, int filterIndex);

}  // namespace editor

#pragma once
// Result codes and call values of the picture library. A call returns
// kSuccess (1) or, when it returns a count, a positive count; every failure is
// a code below 1, and LBase::GetErrorString gives its text.
namespace imaging {

inline constexpr int kSuccess = 1;
inline constexpr int kErrorFileNotFound = -1;     // no such file
inline constexpr int kErrorFileRead = -2;         // exists but cannot be read (rights, a folder, a device)
inline constexpr int kErrorFormat = -3;           // not JPEG, BMP or PNG
inline constexpr int kErrorCorrupt = -4;          // a known format, but damaged or cut short
inline constexpr int kErrorUnsupported = -5;      // a known format in a variant we do not read
inline constexpr int kErrorTooLarge = -6;         // over kMaxPixels / kMaxSide, or a file over kMaxFileBytes
inline constexpr int kErrorNoMemory = -7;         // the allocation failed
inline constexpr int kErrorFileWrite = -8;        // the file could not be written; an old file is kept
inline constexpr int kErrorNotAllocated = -9;     // the picture is empty
inline constexpr int kErrorInvalidParameter = -10;
inline constexpr int kErrorNotAccessed = -11;     // GetRow/PutRow/Release without Access
inline constexpr int kErrorNoWindow = -12;        // a picture view call before CreateWnd
// Movies (LMultimedia).
inline constexpr int kErrorMovieFormat = -20;     // not a movie the decoders can open
inline constexpr int kErrorMovieNoPicture = -21;  // a movie without a picture stream
inline constexpr int kErrorMovieDamaged = -22;    // no frame can be read or decoded (cut, corrupt, empty)
inline constexpr int kErrorMovieCodec = -23;      // the picture's codec is not available
inline constexpr int kErrorNoMovie = -24;         // the call needs a loaded movie
inline constexpr int kErrorMovieFrame = -25;      // this frame cannot be decoded

// Save formats (the values the programs pass).
inline constexpr int kFileBmp = 6;
inline constexpr int kFileJpeg = 10;

// Colour orders for Load. Pictures are always stored blue, green, red; the
// order is accepted for the call's shape and otherwise not used.
inline constexpr int kOrderRgb = 0;
inline constexpr int kOrderBgr = 1;
inline constexpr int kOrderGray = 2;
inline constexpr int kOrderBgrOrGray = 4;

// Rotate flags.
inline constexpr int kRotateResize = 0x0001;  // the picture grows to hold the turned picture

// Zoom modes of LBitmapWindow.
inline constexpr int kZoomOwnSize = 0;  // own size; shrunk (aspect kept) only when larger than the view
inline constexpr int kZoomFit = 1;      // scaled up or down to fit the view, aspect kept

}  // namespace imaging

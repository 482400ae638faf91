#pragma once
// The numbers and texts of the converter: its dialog template, controls,
// the completion record and the words it shows.
#include "encoder/EncoderMessages.h"
#include "platform/core/WinTypes.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/KivoMessages.h"

// The encoder defines its progress messages itself; they must be the table's.
static_assert(encoder::WM_ENCODE_TOTAL == WM_ENCODE_TOTAL && encoder::WM_ENCODE_PROGRESS == WM_ENCODE_PROGRESS);

inline constexpr int IDD_CONVERT_DIALOG = 102;

inline constexpr int IDC_AVI_PATH = 1000;   // edit box showing the AVI path
inline constexpr int IDC_PROGRESS = 1006;   // progress bar
inline constexpr int IDC_EXIT = 1007;       // exit glyph
inline constexpr int IDC_COUNTER = 1008;    // "current / total"
inline constexpr int IDC_CONVERT = 1029;    // start the conversion
inline constexpr int IDC_CANCEL = 1030;     // end the program
inline constexpr int IDC_CHOOSE = 1031;     // choose the AVI file

// The disabled looks the buttons are given; the pack has no bitmaps there.
inline constexpr int IDB_CONVERT_DISABLED = 133;
inline constexpr int IDB_CANCEL_DISABLED = 137;
inline constexpr int IDB_EXIT_DISABLED = 141;
inline constexpr int IDB_CHOOSE_DISABLED = 145;

// dwData of the WM_COPYDATA record naming the result.
inline constexpr platform::ULONG_PTR COPYDATA_MPEG_DONE = 2030;

// The AVI path holds at most this many bytes before its terminator.
inline constexpr std::size_t kMaxAviPath = 259;

inline constexpr const char* kConvertSkinFile = "MpegPack.kvpack";
inline constexpr const char* kBusyText = "압축이 끝나지 않았습니다.";
inline constexpr const char* kDoneText = "압축이 완료되었습니다.";

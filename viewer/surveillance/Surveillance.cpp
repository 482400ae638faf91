/*
 * Watches a run of 24-bit frames and saves those that differ enough from the frame before. OnFrame
 * stamps the time into the caller's buffer, makes a picture of it, compares that with m_pReference
 * and then keeps it as the next reference. LoadFont has to come before the first frame for a stamp
 * to show, and Begin before a run, as it empties the folder and restarts the numbers.
 */
#include "Surveillance.h"

#include <algorithm>
#include <span>

#include "platform/dialogs/Dialogs.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/FailureLog.h"
#include "viewer/stamp/TimeStamp.h"
#include "viewer/surveillance/CctvFiles.h"
#include "viewer/surveillance/SensitivityDlg.h"

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kJpegQualityFactor = 30;

}  // namespace

CSurveillance::CSurveillance(const platform::ResourcePack* skin) : m_pSkin(skin) {}

CSurveillance::~CSurveillance() = default;

// After a failed load the font is transparent, so frames are still handled but carry no stamp.
void CSurveillance::LoadFont() {
    if (!m_font.Load(GetDataFolder() + "/font.dat")) {
        platform::MessageBox(0, "Cannot Read font.dat", "KivoView", platform::MB_OK);
    }
}

// The numbers restart at 0, so files left from an earlier run would mix with the new ones. The
// reference is kept; DropReference clears it.
void CSurveillance::Begin() {
    m_nCounter = 0;
    DeleteFilesIn(GetCctvFolder());
}

std::unique_ptr<imaging::LBitmapBase> CSurveillance::OnFrame(unsigned char* frame, int width, int height) {
    if (!frame || width <= 0 || height <= 0) return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    const std::size_t frameBytes = rowBytes * static_cast<std::size_t>(height);
    // Stamped before the picture is made, so the saved picture shows the time; the stamp's pixels
    // also count in the comparison.
    DrawTimeStampNow(m_font, std::span<std::uint8_t>(frame, frameBytes), width, height, kBytesPerPixel);

    auto picture = std::make_unique<imaging::LBitmapBase>();
    // Returning here leaves the old reference in place for the next frame.
    if (!MakePicture(*picture, frame, width, height)) return nullptr;

    std::unique_ptr<imaging::LBitmapBase> stored;
    if (m_pReference) {
        // A frame of another size than the reference is not compared: it
        // only becomes the new reference.
        const std::optional<int> average = m_difference.Average(*picture, *m_pReference);
        // Strictly greater: at sensitivity 10 an average of 10 is not saved, 11 is.
        if (average && *average > m_nSensitivity) {
            stored = std::make_unique<imaging::LBitmapBase>();
            // A copy, because picture itself becomes the reference below while stored goes to the
            // caller.
            stored->Copy(*picture);
            // A failed save only goes to the log; the number is used up either way.
            const std::string file = CctvFileName(GetCctvFolder(), m_nCounter);
            toolkit::LogPictureFailure("saving " + file,
                                       stored->Save(file, imaging::kFileJpeg, 24, kJpegQualityFactor));
            ++m_nCounter;
        }
    }
    m_pReference = std::move(picture);
    return stored;
}

bool CSurveillance::MakePicture(imaging::LBitmapBase& picture, const unsigned char* frame, int width, int height) {
    imaging::BITMAPINFOHEADER info;
    info.biWidth = width;
    info.biHeight = height;  // positive: rows bottom-up
    info.biBitCount = 24;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    // Rounds up to a multiple of four: width 101 has 303 bytes a row and becomes 304, width 100
    // stays at 300.
    const std::size_t dibRowBytes = (rowBytes + 3) & ~std::size_t{3};
    const std::size_t rows = static_cast<std::size_t>(height);
    if (dibRowBytes == rowBytes) {
        return picture.ConvertFromDIB(info, std::span<const std::uint8_t>(frame, rowBytes * rows)) ==
               imaging::kSuccess;
    }
    // The frame's rows follow each other directly, a bitmap's are padded to
    // four bytes: widths whose rows are not a multiple of four are padded here.
    m_padded.assign(dibRowBytes * rows, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        std::copy_n(frame + y * rowBytes, rowBytes, m_padded.begin() + static_cast<std::ptrdiff_t>(y * dibRowBytes));
    }
    return picture.ConvertFromDIB(info, m_padded) == imaging::kSuccess;
}

// The next frame then finds nothing to compare with and only becomes the reference.
void CSurveillance::DropReference() { m_pReference.reset(); }

void CSurveillance::EditSensitivity(platform::Window* owner) {
    CSensitivityDlg dialog(m_pSkin, owner);
    dialog.m_nValue = m_nSensitivity;
    // Any other result leaves the sensitivity as it was. A negative value saves every frame that
    // is compared, 255 or more saves none.
    if (dialog.DoModal() == platform::IDOK) m_nSensitivity = dialog.m_nValue;
}

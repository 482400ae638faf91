#pragma once
// The surveillance mode's frame test and store: every frame gets the time
// stamp, is compared byte by byte with the frame before it, and is kept as
// the next numbered JPEG in the Cctv folder when the average difference is
// above the sensitivity. The main window owns one of these and calls it from
// its timer, frame and menu handlers. User-interface thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/LBitmapBase.h"
#include "viewer/stamp/DigitFont.h"
#include "viewer/surveillance/FrameDifference.h"

namespace platform {
class ResourcePack;
class Window;
}  // namespace platform

class CSurveillance {
public:
    // The sensitivity a run starts with.
    static constexpr int kDefaultSensitivity = 10;

    // skin: the viewer's pack, not owned; it must outlive this object (it is
    // handed to the sensitivity dialog). May be null.
    explicit CSurveillance(const platform::ResourcePack* skin);
    ~CSurveillance();
    CSurveillance(const CSurveillance&) = delete;
    CSurveillance& operator=(const CSurveillance&) = delete;

    // The main window's initialisation step that loads the digit font from
    // the Data folder. A missing file shows "Cannot Read font.dat" (a message
    // box with an OK button) and the stamp is then left out of the frames.
    void LoadFont();
    // Turning the mode on: counter 0, every file directly in the Cctv folder
    // deleted (subfolders kept). Failed deletions are not reported.
    void Begin();
    // One surveillance frame (width x height x 3 bytes, bottom-up BGR,
    // modified in place: the stamp of the current local time is drawn into
    // it). Returns the copy to add to the album when the frame was stored as
    // the next cctvNNN.jpg, else nullptr. The first frame only becomes the
    // reference; so does a frame of another size than the reference. A null
    // frame or a size that is not positive is ignored. A failed save is not
    // reported (the counter still grows, the copy is still returned).
    std::unique_ptr<imaging::LBitmapBase> OnFrame(unsigned char* frame, int width, int height);
    // The reference frame is dropped (size change, album Clear): the next
    // frame only becomes the reference.
    void DropReference();
    // Mode menu item 6: runs CSensitivityDlg modally over owner; OK keeps the
    // new value, Cancel the old one.
    void EditSensitivity(platform::Window* owner);

    int Sensitivity() const { return m_nSensitivity; }
    void SetSensitivity(int sensitivity) { m_nSensitivity = sensitivity; }
    // The number of the next stored file.
    int Counter() const { return m_nCounter; }
    // The reference picture, or nullptr (for tests and the album's Clear).
    const imaging::LBitmapBase* Reference() const { return m_pReference.get(); }

private:
    // The frame as a picture, as a still picture is made; false when the
    // picture could not be made (too large, no memory).
    bool MakePicture(imaging::LBitmapBase& picture, const unsigned char* frame, int width, int height);

    const platform::ResourcePack* m_pSkin;  // not owned
    CDigitFont m_font;
    CFrameDifference m_difference;
    std::vector<std::uint8_t> m_padded;  // rows padded to four bytes, for odd widths
    std::unique_ptr<imaging::LBitmapBase> m_pReference;
    int m_nSensitivity = kDefaultSensitivity;
    int m_nCounter = 0;
};

#pragma once
// The camera component the viewer owns: live picture into a video window,
// frame grabbing on request, AVI recording, device and settings-page lists,
// sound input detection. Cameras come through V4L2; a built-in test camera
// (a moving picture with a running clock) is listed when no camera can be
// opened, or always when the settings ask for it.
//
// Threads: every operation is called from the user-interface thread. The
// component runs its own capture thread, which delivers frames and posts
// WM_FRAME_READY (2044) to the notify window; m_nGrabRequest is the only
// member that thread reads while the viewer may write it.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "capture/CaptureSettings.h"
#include "platform/core/WinTypes.h"

namespace platform {
class Window;
}

class CCapStuffp {
public:
    // Posted to the notify window after each grab (wParam 0, lParam 0).
    static constexpr platform::UINT kFrameReadyMessage = 0x0400 + 1020;  // 2044
    // Posted to the notify window when a recording stopped by itself
    // (wParam: one of the reasons below); the file is already complete.
    static constexpr platform::UINT kRecordingStoppedMessage = 0x0400 + 1021;  // 2045
    static constexpr platform::WPARAM kStoppedDiskFull = 1;    // no room, or a write failed
    static constexpr platform::WPARAM kStoppedCameraLost = 2;  // the camera went away
    // The entry of the device and settings-page lists that separates groups.
    static constexpr const char* kSeparator = "SEPARATOR";
    // Largest frame CopyBuffer hands out: 640 × 480 pixels of 3 bytes.
    static constexpr int kMaxFrameBytes = 640 * 480 * 3;

    CCapStuffp();
    virtual ~CCapStuffp();
    CCapStuffp(const CCapStuffp&) = delete;
    CCapStuffp& operator=(const CCapStuffp&) = delete;

    // Set by the viewer to 1: grab the next frame, post WM_FRAME_READY, clear.
    std::atomic<int> m_nGrabRequest{0};
    // Receiver of the component's messages, and the window the picture is drawn in.
    platform::HWND m_hNotifyWnd = 0;
    platform::HWND m_hVideoWnd = 0;
    // The viewer's main window (not owned).
    platform::Window* m_pOwner = nullptr;
    // Default sound input (an ALSA device name) and whether one was found.
    std::string m_strAudioFilter;
    int m_nAudioAvailable = 0;
    // 1: recordings take sound.
    int m_nAudioOn = 0;
    // Frame size; the viewer sets it before ChangeResolution.
    int m_nFrameWidth = 320;
    int m_nFrameHeight = 240;
    // 0: the largest size offered is 352 × 288; 1: 640 × 480; 2: 640 × 480 and the small 128 × 96 and 80 × 60.
    int m_nResolutionClass = 0;
    // 1 while the live picture runs.
    int m_nPreviewing = 0;
    // 1 while a recording runs, and its file; set by InitCaptureGraph and
    // cleared when the recording ends, however it ends. Read-only outside.
    int m_nRecording = 0;
    std::string m_strFileName;

    // What the viewer's settings say about test sources; call before
    // DeviceEnum. Takes effect at the next DeviceEnum / GetDefaultAudioCapture.
    void SetSettings(const capture::CaptureSettings& settings);

    // Fills the video device names: the V4L2 cameras that can be opened, then
    // the test camera when none can (or the settings or KIVO_TEST_CAMERA=1
    // ask for it); when a sound input is found, "SEPARATOR" and its name
    // follow (not a video device: InitStillGraph refuses its index).
    void DeviceEnum(std::vector<std::string>& devices);
    // Starts the live picture of device `device` (index in the device list) in
    // the video window, asking for m_nFrameWidth × m_nFrameHeight; sets
    // previewing, the size the device chose and the resolution class. 0 on
    // success; 1 for an index that names no video device (or a device that
    // cannot be opened), 2 when it will not stream; previewing is then 0.
    long InitStillGraph(int device);
    // Readies frame grabbing on the device: nothing to do beyond the running
    // picture, which serves each grab request from its next frame.
    void InitSnapShot(std::string name, int device);
    // Fills the names of the current device's settings pages ("SEPARATOR"
    // would separate groups; none are made). Empty without a device.
    void MakeOptionMenu(std::vector<std::string>& pages);
    // Finds the default sound input: its name into *audioFilter, available = 1 when found, else 0.
    void GetDefaultAudioCapture(std::string* audioFilter, int& available);
    // Start or stop the live picture; set or clear m_nPreviewing. Stopping
    // also ends a recording; starting after the camera was lost opens it
    // again (previewing stays 0 when that fails).
    void CamPreview();
    void StopPreview();
    // Tears down the live picture and any recording; called before every rebuild.
    void ClearGraphs();
    // Records an AVI file (MJPEG at the current size, PCM sound when audio is
    // on and available) while the picture keeps showing; an existing file is
    // replaced. 0 on success; the InitStillGraph results, or 3 when the file
    // or its encoders cannot be made (everything is then torn down).
    // ClearGraphs finishes the file.
    long InitCaptureGraph(std::string file, int device);
    // Rebuilds the live picture at m_nFrameWidth × m_nFrameHeight and resizes the video window to it.
    void ChangeResolution(int device);
    // Shows settings page `index` (0-based, separators not counted) as a
    // modal dialog whose controls apply as they move; the index after the
    // device's pages shows the sound input page; other indexes do nothing.
    void CapturePinFilter(int index);
    // Copies the grabbed frame: width × height × 3 bytes, blue-green-red,
    // rows bottom-up and unpadded, at most kMaxFrameBytes. ok = 1 when a frame
    // was copied; 0, with the buffer untouched, when none was grabbed, the
    // buffer is null, or the frame is not of the current frame size or is
    // larger than kMaxFrameBytes.
    void CopyBuffer(unsigned char* buffer, int& ok);
    // Called once at the window's end, before deletion: stops everything
    // (a running recording is finished) and removes the live picture.
    void SnapShotDestroy();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

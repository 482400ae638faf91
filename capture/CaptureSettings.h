#pragma once
// What the viewer tells the camera component before DeviceEnum. The
// component cannot read the install folders itself, so anything that comes
// from a settings file arrives here.
#include <string>

namespace capture {

struct CaptureSettings {
    // List the built-in test camera even when a real camera can be opened.
    // The environment variable KIVO_TEST_CAMERA=1 does the same.
    bool alwaysListTestCamera = false;
    // Offer the test sound source (a tone) as the sound input instead of ALSA.
    bool testSound = false;
    // A folder of BMP files the test camera plays in name order as a loop,
    // one file a frame, instead of its own picture (scaled when the size
    // differs; 24-bit files of the frame size come through byte for byte).
    // Empty: none.
    std::string testFrameFolder;
    // Frames a second of the test camera.
    int testCameraFps = 30;
};

}  // namespace capture

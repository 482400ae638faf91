#pragma once
// The viewer's settings, from the [VIEWER] section of Config/Config.ini:
//
//   HomePage=<address or file>  what the home-page corner of the main window
//                               opens; default: the installed help's index page
//   TestCamera=1                list the built-in test camera even beside real cameras
//   TestSound=1                 offer the test tone as the sound input
//   TestFrames=<folder>         BMP files the test camera plays instead of its picture
//   TestCameraFps=<n>           frames a second of the test camera (1..60, default 30)
#include <string>

#include "capture/CaptureSettings.h"

struct ViewerSettings {
    std::string homePage;
    capture::CaptureSettings capture;

    // Reads the file (a missing file or key gives the defaults); helpFolder
    // is where the default home page lives. Any thread.
    static ViewerSettings Read(const std::string& configFile, const std::string& helpFolder);
};

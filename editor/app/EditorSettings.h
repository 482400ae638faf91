#pragma once
// The editor's settings, from the [EDITOR] section of Config/Config.ini:
//
//   HomePage=<address or file>  what the home-page link of the main window
//                               opens; default: the installed help's index page
#include <string>

struct EditorSettings {
    std::string homePage;

    // Reads the file (a missing file or key gives the defaults); helpFolder
    // is where the default home page lives. Any thread.
    static EditorSettings Read(const std::string& configFile, const std::string& helpFolder);
};

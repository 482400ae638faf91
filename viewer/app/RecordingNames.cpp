#include "viewer/app/RecordingNames.h"

#include <algorithm>

namespace viewer {

namespace {

// A double quote inside a path would end the quoted stretch early and let the
// rest of the path reach the converter as further arguments: a file name can
// then decide what the converter is told. Such paths cannot be created on the
// system the command-line form comes from, so the quote is simply dropped.
std::string Quoted(std::string path) {
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    // A backslash run before the closing quote would escape it; doubling the
    // trailing run keeps the quote a quote.
    std::size_t trailing = 0;
    while (trailing < path.size() && path[path.size() - 1 - trailing] == '\\') ++trailing;
    path.append(trailing, '\\');
    return '"' + path + '"';
}

}  // namespace

std::string AutomaticRecordingName(const std::string& movieFolder, const std::tm& localTime) {
    return movieFolder + "/Capture" + std::to_string(localTime.tm_mday) + std::to_string(localTime.tm_hour) +
           std::to_string(localTime.tm_min) + ".avi";
}

std::string ChosenRecordingFile(const std::string& path) {
    if (path.find('.') == std::string::npos) return path + ".avi";
    return path;
}

std::string ConverterCommandLine(const std::string& program, const std::string& recording, platform::HWND window) {
    return Quoted(program) + " " + Quoted(recording) + " " + std::to_string(window);
}

std::string EditorCommandLine(const std::string& program) { return Quoted(program); }

}  // namespace viewer

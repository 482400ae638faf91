#pragma once
// What the skinned programs do alike at start: read their only option,
// --screenshot FILE, and find their skin packs.
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/ResourceModule.h"

// The program's arguments: nullopt (with a usage line on stderr) when they
// are not understood; else the screenshot file, if --screenshot FILE was given.
std::optional<std::optional<std::string>> ParseScreenshotArgument(const char* program, int argc, char** argv);

// A skinned program's two packs: the shared skin pack and its own.
struct ProgramPacks {
    platform::ResourceModule skin;
    platform::ResourceModule own;
};

// Opens both packs, each from the install root's Bin folder, else from the
// program's own folder (for runs from the build tree), null when neither has
// a usable one, and starts decoding the skin pack's entries firstFrame, the large
// skins of the first frame, on a thread of their own. Called before the
// application object is made, the decoding runs while Qt starts.
ProgramPacks OpenProgramPacks(const std::string& skinFile, const std::string& ownFile, std::vector<int> firstFrame);

#pragma once
// The files of the surveillance folder.
#include <string>

// folder + "/cctv" + number with at least three digits + ".jpg":
// cctv000.jpg ... cctv999.jpg, cctv1000.jpg and on, without wrap or limit.
std::string CctvFileName(const std::string& folder, int number);

// Deletes every file directly in folder: subfolders are neither entered nor
// deleted; a link is removed, never what it points to. Failures (a missing
// folder, a file that cannot be deleted) are skipped silently. Returns the
// number of entries deleted.
int DeleteFilesIn(const std::string& folder);

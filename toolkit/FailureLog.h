#pragma once
// A failure the windows keep quiet about still leaves a trace: one line on
// the program's standard error, "<program>: <what> failed: <why>".
#include <string>

namespace toolkit {

void LogFailure(const std::string& what, const std::string& why);
// The same for a result of the picture library (kSuccess logs nothing).
// Returns the result, so a call can wrap the one it reports on.
int LogPictureFailure(const std::string& what, int result);

}  // namespace toolkit

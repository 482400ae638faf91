#include "toolkit/FailureLog.h"

#include <cerrno>
#include <cstdio>

#include "imaging/ErrorCodes.h"
#include "imaging/LBase.h"

namespace toolkit {

void LogFailure(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "%s: %s failed: %s\n", program_invocation_short_name, what.c_str(), why.c_str());
}

int LogPictureFailure(const std::string& what, int result) {
    if (result != imaging::kSuccess) LogFailure(what, LBase::GetErrorString(result));
    return result;
}

}  // namespace toolkit

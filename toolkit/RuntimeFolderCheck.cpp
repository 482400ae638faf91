#include "RuntimeFolderCheck.h"

#include <cstdio>
#include <string>

#include "platform/dialogs/Dialogs.h"
#include "platform/ipc/RuntimeFolder.h"

bool RequirePrivateRuntimeFolder(std::string_view caption) {
    std::string error;
    if (!platform::ipc::RuntimeFolder::Prepare(&error).empty()) return true;
    const std::string program(caption);
    std::fprintf(stderr, "%s: %s; the program ends\n", program.c_str(), error.c_str());
    platform::MessageBox(0,
                         "프로그램끼리 연락하는 폴더를 안전하게 쓸 수 없어 프로그램을 끝냅니다.\n"
                         "다른 사용자가 쓸 수 있거나 다른 곳을 가리키는 폴더입니다.\n\n" +
                             error,
                         program, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

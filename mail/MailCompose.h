#pragma once
// The compose hand-off: the desktop's mail program opens its compose window
// with a subject, a text and an attachment filled in, through xdg-email.
// The user adds the recipients and sends from there. xdg-email is started
// without a shell and not waited for (it may run the mail program itself).
// Any thread.
#include <string>
#include <vector>

namespace mail {

enum class ComposeResult {
    Started,     // xdg-email was started
    Missing,     // xdg-email is not installed (package xdg-utils)
    Unusable,    // it could not be started
    Unreadable,  // the attachment cannot be read
};

struct ComposeRequest {
    std::string subject;     // UTF-8
    std::string body;        // UTF-8
    std::string attachment;  // a file's path; empty: nothing attached
};

// The program: $KIVO_XDG_EMAIL when set and not empty, else xdg-email from PATH;
// empty when there is none.
std::string XdgEmailProgram();

// The arguments for xdg-email (without the program): --utf8, then those of
// --subject, --body and --attach (an absolute path) that have a value, each
// value one argument, so that no value is ever read as an option.
std::vector<std::string> ComposeArguments(const ComposeRequest& request);

ComposeResult ComposeInMailProgram(const ComposeRequest& request);

}  // namespace mail

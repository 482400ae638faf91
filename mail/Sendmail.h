#pragma once
// The direct send: a built message handed to the system's sendmail program
// (msmtp, Postfix and Exim all provide one) as "sendmail -t -oi", which
// takes the recipients from the message's headers and delivers it with the
// user's own mail configuration. The program is started without a shell,
// the message goes to its standard input, and the call waits for it to end.
// Any thread; the calling thread is blocked while sendmail runs.
#include <string>

namespace mail {

enum class SendResult {
    Sent,      // sendmail took the message (exit status 0)
    Missing,   // no sendmail program at the path
    Unusable,  // present but cannot be run, or it says it is not configured
    Failed,    // it ran and refused or could not deliver the message
};

// The sendmail program: $KIVO_SENDMAIL when set and not empty (tests and
// users with a sendmail elsewhere), else /usr/sbin/sendmail.
std::string SendmailProgram();

// Whether program is there and can be run: Sent when it can, else Missing
// or Unusable. Nothing is started.
SendResult CheckSendmail(const std::string& program);

// Runs program -t -oi with message on its standard input.
SendResult Sendmail(const std::string& program, const std::string& message);

}  // namespace mail

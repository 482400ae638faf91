#pragma once
// The mail of one direct send: the recipients, subject, text and attached
// file the page gathered, checked as they are added, and sent through the
// system's sendmail program. The first problem found is kept as the status,
// so the page says what went wrong before anything is sent. Any thread; the
// page uses it on the user-interface thread, for one send.
#include <string>

#include "mail/MimeMessage.h"
#include "mail/Sendmail.h"

namespace editor {

class CMailMessage {
public:
    enum Status {
        kUsable = 0,
        kMailSystemMissing = 1,   // no sendmail program
        kMailSystemUnusable = 2,  // sendmail cannot be run
        kBadRecipient = 3,        // a recipient is not a mail address
        kUnreadableAttachment = 5,
        kAttachmentTooLarge = 6,
    };

    // Looks for the sendmail program (SendmailProgram) and records whether it can run.
    CMailMessage();

    // Adds the recipients typed (one address, or several separated by "," or ";").
    // 0, and status kBadRecipient, when any of them is not an address.
    int AddRecipient(const std::string& text);
    void SetSubject(const std::string& subject);
    void SetBody(const std::string& body);
    // Reads the file now. 0, and status kUnreadableAttachment or
    // kAttachmentTooLarge, when it cannot be attached.
    int AddAttachment(const std::string& path);

    int GetStatus() const { return m_nStatus; }
    // Sends when the status is kUsable; the send's result.
    mail::SendResult Send();

private:
    void Fail(Status status);

    mail::MimeMessage m_message;
    std::string m_strProgram;
    int m_nStatus = kUsable;
};

}  // namespace editor

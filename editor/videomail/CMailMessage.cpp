/*
 * Collects one mail and turns the problems met on the way into a single status. The constructor
 * checks the sendmail program first, so a missing program outranks a bad recipient or attachment
 * found later. Send builds and hands over the message only while the status is still kUsable.
 */
#include "editor/videomail/CMailMessage.h"

namespace editor {

CMailMessage::CMailMessage() : m_strProgram(mail::SendmailProgram()) {
    switch (mail::CheckSendmail(m_strProgram)) {
    case mail::SendResult::Missing: Fail(kMailSystemMissing); break;
    case mail::SendResult::Unusable: Fail(kMailSystemUnusable); break;
    default: break;
    }
}

void CMailMessage::Fail(Status status) {
    if (m_nStatus == kUsable) m_nStatus = status;
}

int CMailMessage::AddRecipient(const std::string& text) {
    // A text that is accepted but leaves the recipient list empty counts as a bad recipient too.
    if (m_message.AddRecipients(text) && !m_message.Recipients().empty()) return 1;
    Fail(kBadRecipient);
    return 0;
}

void CMailMessage::SetSubject(const std::string& subject) { m_message.SetSubject(subject); }

void CMailMessage::SetBody(const std::string& body) { m_message.SetBody(body); }

int CMailMessage::AddAttachment(const std::string& path) {
    switch (m_message.AttachFile(path)) {
    case mail::AttachResult::Attached: return 1;
    case mail::AttachResult::TooLarge: Fail(kAttachmentTooLarge); return 0;
    case mail::AttachResult::Unreadable: break;
    }
    Fail(kUnreadableAttachment);
    return 0;
}

mail::SendResult CMailMessage::Send() {
    switch (m_nStatus) {
    case kUsable: return mail::Sendmail(m_strProgram, m_message.Build());
    case kMailSystemMissing: return mail::SendResult::Missing;
    case kMailSystemUnusable: return mail::SendResult::Unusable;
    // Recipient and attachment problems have no send result of their own; GetStatus tells them
    // apart.
    default: return mail::SendResult::Failed;
    }
}

}  // namespace editor

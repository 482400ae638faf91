#pragma once
// One mail as it is handed to the system's sendmail program: the
// recipients, a subject, a UTF-8 text and any number of attachments, built
// into a MIME message (RFC 5322 headers, multipart/mixed when something is
// attached, the text and every attachment base64-encoded). Nothing a user
// typed or a file name can add a header line: recipients are checked, the
// subject and names are encoded, control characters never reach a header.
// Lines end in "\n", as sendmail reads its input. Any thread; one object
// is used by one thread at a time.
#include <string>
#include <string_view>
#include <vector>

#include "mail/MailAddress.h"

namespace mail {

// Why a file could not be attached.
enum class AttachResult {
    Attached,
    Unreadable,  // missing, not a regular file, or a read failed
    TooLarge,    // above kMaxAttachmentBytes
};

class MimeMessage {
public:
    // No mail server takes more; reading more would only fill the memory.
    static constexpr std::size_t kMaxAttachmentBytes = 64u << 20;

    // Adds every recipient of text (see ParseRecipients); false, and none
    // added, when any part is not a recipient.
    bool AddRecipients(std::string_view text);
    const std::vector<MailAddress>& Recipients() const { return m_recipients; }

    void SetSubject(std::string_view utf8) { m_subject = utf8; }
    void SetBody(std::string_view utf8) { m_body = utf8; }

    // Reads the file now, so that a file that cannot be read is known
    // before anything is sent. The attachment is named after the path's
    // last part and typed by its extension.
    AttachResult AttachFile(const std::string& path);
    // Attaches bytes under name with the MIME type given.
    void AttachBytes(std::string name, std::string type, std::string bytes);
    std::size_t AttachmentCount() const { return m_attachments.size(); }

    // The whole message. Date and Message-ID are those of the call.
    std::string Build() const;

    // The MIME type for a file name by its extension, without regard to
    // case; application/octet-stream for unknown ones.
    static std::string TypeOf(std::string_view fileName);

private:
    struct Attachment {
        std::string name, type, bytes;
    };
    std::vector<MailAddress> m_recipients;
    std::string m_subject, m_body;
    std::vector<Attachment> m_attachments;
};

}  // namespace mail

#include "mail/MimeMessage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>

#include "mail/MimeEncoding.h"

namespace mail {
namespace {

// Closes the descriptor it holds.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string LastPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// RFC 5322 date in local time: "Tue, 15 Dec 2026 19:05:30 +0900".
std::string DateHeader() {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[static_cast<std::size_t>(local.tm_wday)],
                  local.tm_mday, kMonths[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

// 32 random hex digits.
std::string RandomToken() {
    std::random_device device;
    std::string token;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        const unsigned value = device();
        for (int shift = 0; shift < 32; shift += 4) token.push_back(kHex[value >> shift & 15]);
    }
    return token;
}

// This machine's name, kept to the characters a message id may hold.
std::string HostName() {
    char name[256] = {};
    std::string host;
    if (::gethostname(name, sizeof name - 1) == 0) {
        for (const char* c = name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.') host.push_back(*c);
        }
    }
    return host.empty() ? "localhost" : host;
}

// The text in the canonical form of a text part: every line break CR LF.
std::string CanonicalText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

constexpr std::string_view kTextHeaders =
    "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n";

}  // namespace

bool MimeMessage::AddRecipients(std::string_view text) {
    std::optional<std::vector<MailAddress>> parsed = ParseRecipients(text);
    if (!parsed) return false;
    m_recipients.insert(m_recipients.end(), parsed->begin(), parsed->end());
    return true;
}

AttachResult MimeMessage::AttachFile(const std::string& path) {
    // Non-blocking, so that a FIFO given as the file never stalls the open.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return AttachResult::Unreadable;
    if (static_cast<std::size_t>(info.st_size) > kMaxAttachmentBytes) return AttachResult::TooLarge;
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) return AttachResult::Unreadable;
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (bytes.size() > kMaxAttachmentBytes) return AttachResult::TooLarge;  // it grew while read
    }
    const std::string name = LastPart(path);
    AttachBytes(name, TypeOf(name), std::move(bytes));
    return AttachResult::Attached;
}

void MimeMessage::AttachBytes(std::string name, std::string type, std::string bytes) {
    m_attachments.push_back(Attachment{std::move(name), std::move(type), std::move(bytes)});
}

std::string MimeMessage::TypeOf(std::string_view fileName) {
    struct Row {
        const char* extension;
        const char* type;
    };
    static constexpr Row kTypes[] = {
        {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"}, {".bmp", "image/bmp"},  {".png", "image/png"},
        {".gif", "image/gif"},        {".avi", "video/x-msvideo"}, {".mpg", "video/mpeg"}, {".mpeg", "video/mpeg"},
        {".m1v", "video/mpeg"},       {".txt", "text/plain"},
    };
    const std::size_t dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos) {
        const std::string extension = Lower(fileName.substr(dot));
        for (const Row& row : kTypes) {
            if (extension == row.extension) return row.type;
        }
    }
    return "application/octet-stream";
}

std::string MimeMessage::Build() const {
    std::string out = "Date: " + DateHeader() + "\n";
    out += "Message-ID: <" + RandomToken() + "@" + HostName() + ">\n";
    if (!m_recipients.empty()) {
        out += "To: ";
        for (std::size_t i = 0; i < m_recipients.size(); ++i) {
            if (i > 0) out += ",\n ";
            out += m_recipients[i].Formatted();
        }
        out += "\n";
    }
    out += "Subject: " + EncodeHeaderText(m_subject) + "\n";
    out += "MIME-Version: 1.0\n";
    const std::string text = Base64(CanonicalText(m_body));
    if (m_attachments.empty()) {
        out += kTextHeaders;
        out += "\n" + text;
        return out;
    }
    // Base64 never holds "=_", so the boundary cannot occur in any part.
    const std::string boundary = "=_kivo_" + RandomToken();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    out += "This is a message in MIME format.\n";
    out += "--" + boundary + "\n";
    out += kTextHeaders;
    out += "\n" + text;
    for (const Attachment& attachment : m_attachments) {
        out += "--" + boundary + "\n";
        out += "Content-Type: " + attachment.type + NameParameter("name", attachment.name) + "\n";
        out += "Content-Disposition: attachment" + NameParameter("filename", attachment.name) + "\n";
        out += "Content-Transfer-Encoding: base64\n\n";
        out += Base64(attachment.bytes);
    }
    out += "--" + boundary + "--\n";
    return out;
}

}  // namespace mail

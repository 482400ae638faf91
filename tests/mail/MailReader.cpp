#include "MailReader.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cctype>

namespace kivo::test {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

MailSection ReadSection(const std::string& text) {
    MailSection section;
    const std::vector<std::string> lines = Lines(text);
    std::size_t i = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string& line = lines[i];
        if ((line[0] == ' ' || line[0] == '\t') && !section.headers.empty()) {
            section.headers.back().second += line;  // unfold: the break goes, the white space stays
            continue;
        }
        const std::size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        section.headers.emplace_back(line.substr(0, colon), value);
    }
    for (++i; i < lines.size(); ++i) section.body += lines[i] + "\n";
    return section;
}

std::string PercentDecoded(const std::string& text) {
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

}  // namespace

std::string DecodeEncodedWords(const std::string& value) {
    std::string out;
    std::size_t i = 0;
    bool lastWasWord = false;
    while (i < value.size()) {
        const std::size_t start = value.find("=?", i);
        if (start == std::string::npos) {
            out += value.substr(i);
            break;
        }
        const std::size_t q1 = value.find('?', start + 2);
        const std::size_t q2 = q1 == std::string::npos ? q1 : value.find('?', q1 + 1);
        const std::size_t end = q2 == std::string::npos ? q2 : value.find("?=", q2 + 1);
        if (end == std::string::npos) {
            out += value.substr(i);
            break;
        }
        std::string between = value.substr(i, start - i);
        // White space between two encoded words does not belong to the text.
        if (!(lastWasWord && between.find_first_not_of(" \t") == std::string::npos)) out += between;
        const std::string encoding = Lower(value.substr(q1 + 1, q2 - q1 - 1));
        const QByteArray data = QByteArray::fromStdString(value.substr(q2 + 1, end - q2 - 1));
        out += encoding == "b" ? QByteArray::fromBase64(data).toStdString() : data.toStdString();
        i = end + 2;
        lastWasWord = true;
    }
    return out;
}

std::string MailSection::RawHeader(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (Lower(key) == Lower(name)) return value;
    }
    return {};
}

std::string MailSection::Header(const std::string& name) const { return DecodeEncodedWords(RawHeader(name)); }

std::string MailSection::Parameter(const std::string& header, const std::string& key) const {
    const std::string value = RawHeader(header);
    std::size_t at = 0;
    while ((at = value.find(';', at)) != std::string::npos) {
        ++at;
        const std::size_t nameStart = value.find_first_not_of(" \t", at);
        const std::size_t equals = value.find('=', nameStart);
        if (nameStart == std::string::npos || equals == std::string::npos) break;
        const std::string name = Lower(value.substr(nameStart, equals - nameStart));
        std::string raw = value.substr(equals + 1, value.find(';', equals) - equals - 1);
        if (name == Lower(key) + "*") {
            const std::size_t quote = raw.find("''");
            return PercentDecoded(quote == std::string::npos ? raw : raw.substr(quote + 2));
        }
        if (name == Lower(key)) {
            if (raw.size() >= 2 && raw.front() == '"') raw = raw.substr(1, raw.rfind('"') - 1);
            return DecodeEncodedWords(raw);
        }
    }
    return {};
}

std::string MailSection::Content() const {
    if (Lower(RawHeader("Content-Transfer-Encoding")) == "base64")
        return QByteArray::fromBase64(QByteArray::fromStdString(body)).toStdString();
    return body;
}

ReadMail ReadMailText(const std::string& text) {
    ReadMail mail;
    mail.top = ReadSection(text);
    const std::string boundary = mail.top.Parameter("Content-Type", "boundary");
    if (boundary.empty()) {
        mail.sections.push_back(mail.top);
        return mail;
    }
    const std::string marker = "\n--" + boundary;
    std::size_t at = ("\n" + mail.top.body).find(marker);
    const std::string body = "\n" + mail.top.body;
    while (at != std::string::npos) {
        const std::size_t start = at + marker.size();
        if (body.compare(start, 2, "--") == 0) break;
        const std::size_t next = body.find(marker, start);
        const std::size_t contentStart = body.find('\n', start) + 1;
        mail.sections.push_back(ReadSection(body.substr(contentStart, (next == std::string::npos ? body.size() : next + 1) - contentStart)));
        at = next;
    }
    return mail;
}

}  // namespace kivo::test

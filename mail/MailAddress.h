#pragma once
// Recipients as a user types them: "kim@example.com", "김철수 <kim@example.com>"
// or several of these separated by "," or ";". Each is checked strictly,
// since the direct send takes its recipients from the message's own header:
// a line break or anything but one plain address would add recipients or
// headers. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

struct MailAddress {
    std::string name;     // display name, UTF-8; may be empty
    std::string address;  // local@domain, plain ASCII

    // "kim@example.com" or "=?UTF-8?B?...?= <kim@example.com>" or
    // "\"Kim \\\"K\\\" Lee\" <kim@example.com>", ready for a header.
    std::string Formatted() const;
};

// Whether address is one plain local@domain: printable ASCII without
// spaces, quotes, brackets, commas or semicolons, one "@", a domain of
// letters, digits, "-" and ".", nothing starting with "-".
bool IsPlainAddress(std::string_view address);

// Every recipient of text, or nullopt when any part is not a recipient
// (a control character anywhere, an address that is not plain, text after
// ">"). Empty parts between separators are skipped; no recipient at all
// gives an empty list.
std::optional<std::vector<MailAddress>> ParseRecipients(std::string_view text);

}  // namespace mail

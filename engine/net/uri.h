// Uri: the small pieces of URI handling the web requests need: whether an address is one we request
// at all (http or https with a host), and escaping a path so that it may stand in a URI.
#pragma once

#include <string>
#include <string_view>

namespace engine::net {

class Uri {
public:
    // "http://" or "https://" (any case) followed by a host; no blanks or control characters.
    static bool IsWebUrl(std::string_view url);

    // Percent-encodes every byte that may not appear in a URI (blanks, controls, non-ASCII bytes,
    // quotes, braces...) and keeps the unreserved and reserved characters ("/", "?", "&", ":"...),
    // so a path keeps its structure. A "%" that already starts an escape ("%20") stays as it is; a
    // lone "%" becomes "%25".
    static std::string EscapeUriString(std::string_view text);

    // `base` (a web address, maybe with a path) and a path from outside joined so that the result
    // is always on base's host: the path is escaped and always follows a "/", so nothing in it
    // ("@other-host", "//other-host", ":port") can be read as a new host, user or port.
    static std::string JoinPath(std::string_view base, std::string_view path);
};

}  // namespace engine::net

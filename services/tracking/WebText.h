#pragma once
// Text helpers of the signed web requests the services send.
#include <string>

class WebText {
public:
    // Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
    static std::string UrlEncode(const std::string& text);
    // Lower-case hexadecimal (hashes arrive upper-case).
    static std::string LowerHex(std::string text);
};

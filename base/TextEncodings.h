#pragma once
// Text encodings for the helpers that take one: game texts are UTF-8 std::strings, and
// these turn them into another encoding's bytes and back. Invalid input becomes U+FFFD
// ('?' in ASCII). Any thread.
#include <string>
#include <string_view>

enum class TextEncoding { UTF8, ASCII, Unicode, BigEndianUnicode, UTF32 };

class TextEncodings {
public:
    // The bytes of a UTF-8 text in the encoding (no byte-order mark).
    static std::string Encode(std::string_view utf8, TextEncoding encoding);
    // UTF-8 text from bytes; a leading byte-order mark of UTF-8, UTF-16 or UTF-32 wins over
    // the given encoding and is dropped.
    static std::string Decode(std::string_view bytes, TextEncoding encoding);
};

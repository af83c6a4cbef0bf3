/*
 * Converts between UTF-8 and the other supported encodings, with code points as the common middle
 * form. Encode reads its input through FromUtf8 and writes units of the chosen encoding; Decode
 * goes the other way and writes through AppendUtf8. Malformed input does not stop a conversion: it
 * becomes U+FFFD, or '?' where the encoding is ASCII. The functions keep no state between calls.
 */
#include "base/TextEncodings.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Strict decoder: a bad sequence costs one replacement and one byte, and reading resumes at the
// next byte. The cut-off pair E2 82 therefore gives two replacements.
std::vector<char32_t> FromUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes, read from the lead byte's high bits; -1 marks a byte
        // that cannot start a sequence.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            out.push_back(b);
            ++i;
            continue;
        }
        // i + extra is the index of the last byte needed, so this test keeps the loop below inside
        // the input.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 continuation
        // bytes. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length. Anything lower is an overlong form, such
        // as C0 80 for zero, and is rejected.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form. The UTF-32 route in Decode
    // relies on this check, as it passes raw values.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void Put16(std::string& out, std::uint16_t v, bool big) {
    if (big) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xFF);
    } else {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string TextEncodings::Encode(std::string_view utf8, TextEncoding encoding) {
    // Returned byte for byte, so malformed input is not repaired on this path. None of the
    // encodings gets a byte-order mark.
    if (encoding == TextEncoding::UTF8) return std::string(utf8);
    std::string out;
    for (char32_t cp : FromUtf8(utf8)) {
        switch (encoding) {
            case TextEncoding::ASCII:
                out += cp < 0x80 ? static_cast<char>(cp) : '?';
                break;
            case TextEncoding::Unicode:
            case TextEncoding::BigEndianUnicode: {
                const bool big = encoding == TextEncoding::BigEndianUnicode;
                // Code points beyond 16 bits become a surrogate pair, high half first in either
                // byte order. U+1F600 leaves 0xF600, which splits into D83D and DE00.
                if (cp >= 0x10000) {
                    const char32_t v = cp - 0x10000;
                    Put16(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)), big);
                    Put16(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)), big);
                } else {
                    Put16(out, static_cast<std::uint16_t>(cp), big);
                }
                break;
            }
            case TextEncoding::UTF32:
                // Low byte first, so UTF-32 output is little-endian.
                for (int k = 0; k < 4; ++k) out += static_cast<char>((cp >> (8 * k)) & 0xFF);
                break;
            case TextEncoding::UTF8:
                break;
        }
    }
    return out;
}

std::string TextEncodings::Decode(std::string_view bytes, TextEncoding encoding) {
    // A byte-order mark overrides the encoding passed in and is removed. The UTF-32 mark begins
    // with the UTF-16 little-endian one, so it must be tested first; its explicit length of 4
    // keeps the two zero bytes, which would otherwise end the literal.
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        encoding = TextEncoding::UTF8;
    } else if (StartsWith(bytes, std::string_view("\xFF\xFE\0\0", 4))) {
        bytes.remove_prefix(4);
        encoding = TextEncoding::UTF32;
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        bytes.remove_prefix(2);
        encoding = TextEncoding::Unicode;
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        bytes.remove_prefix(2);
        encoding = TextEncoding::BigEndianUnicode;
    }
    std::string out;
    switch (encoding) {
        case TextEncoding::UTF8:
            for (char32_t cp : FromUtf8(bytes)) AppendUtf8(out, cp);
            break;
        case TextEncoding::ASCII:
            for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
            break;
        case TextEncoding::Unicode:
        case TextEncoding::BigEndianUnicode: {
            const bool big = encoding == TextEncoding::BigEndianUnicode;
            // Reads two bytes, so the caller must ensure that i + 1 is inside the input.
            auto unit = [&](std::size_t i) -> std::uint16_t {
                const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
                return static_cast<std::uint16_t>(big ? (a << 8) | b : (b << 8) | a);
            };
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const std::uint16_t u = unit(i);
                // The i + 3 bound covers both bytes of the second unit.
                if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
                    const std::uint16_t low = unit(i + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                        // Together with the loop's own step this skips all four bytes of the pair.
                        i += 2;
                        continue;
                    }
                }
                // A surrogate without its partner is replaced alone; the unit after it is still
                // decoded in its own right.
                AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? kReplacement : u);
            }
            // An odd last byte cannot form a unit and shows up as one replacement.
            if (bytes.size() % 2) AppendUtf8(out, kReplacement);
            break;
        }
        case TextEncoding::UTF32:
            for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
                char32_t cp = 0;
                for (int k = 0; k < 4; ++k) cp |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
                AppendUtf8(out, cp);
            }
            // One to three leftover bytes give a single replacement.
            if (bytes.size() % 4) AppendUtf8(out, kReplacement);
            break;
    }
    return out;
}

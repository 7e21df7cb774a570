/*
 * Decides whether stored name bytes are UTF-8, turns them into UTF-8 that can be shown, escapes
 * text for HTML, JSON string literals and log lines, and formats Unix seconds as UTC dates.
 */
#include "server/text.h"

#include <cstdio>
#include <ctime>

namespace times {

// The lead byte sets the length and the first payload bits; C0, C1 and F5 to FF can never lead.
// For "é", C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
bool isutf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        size_t length;
        unsigned int point;
        if (c < 0x80) {
            i++;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid.
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; k++) {
            unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
            (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// If any part is not UTF-8, the whole input is read as Latin-1: byte 0xE9 becomes C3 A9, with 0xC0
// | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
std::string displaytext(std::string_view bytes) {
    if (isutf8(bytes)) return std::string(bytes);
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Escapes both quote kinds, so the text can go in element content or in a single- or double-quoted
// attribute value.
std::string htmlescape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string jsonstring(std::string_view text) {
    std::string quoted = "\"";
    // Bytes from 0x80 up are copied unchanged, so the result is valid JSON only when the input is
    // valid UTF-8.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            // Also <, > and &, so the JSON is safe even if someone puts it in a page.
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string logtext(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        // Backslash and quote are escaped too, so a name can never pass for an escape or end a
        // quoted field; "é" in UTF-8 logs as \xC3\xA9.
        if (c >= 32 && c < 127 && c != '\\' && c != '"') {
            text += static_cast<char>(c);
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02X", c);
            text += escape;
        }
    }
    return text;
}

namespace {

std::string formatutc(long long unixseconds, const char* format) {
    std::time_t when = static_cast<std::time_t>(unixseconds);
    std::tm parts{};
    // gmtime_r fills the caller's struct, so parallel calls do not share static state.
    gmtime_r(&when, &parts);
    char text[32];
    strftime(text, sizeof text, format, &parts);
    return text;
}

}  // namespace

std::string isodatetime(long long unixseconds) {
    return formatutc(unixseconds, "%Y-%m-%dT%H:%M:%SZ");
}

std::string isodate(long long unixseconds) {
    return formatutc(unixseconds, "%Y-%m-%d");
}

}  // namespace times

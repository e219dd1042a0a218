/*
 * Appends JSON numbers, strings and values to a caller's string, leaving what it already holds.
 * AppendJsonValue passes numeric values to AppendJsonNumber, which takes the shortest digits from
 * to_chars and lays them out itself, because the choice between fixed and exponent form follows
 * its own length rule.
 */
#include "model/json_plain.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hydrolark {

void AppendJsonNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char text[40];
    constexpr double kWholeLimit = 9007199254740992.0;  // 2^53
    // Negative zero passes here too and is written as "0", its sign lost in the cast.
    if (x == std::trunc(x) && std::fabs(x) <= kWholeLimit) {
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, static_cast<long long>(x));
        out.append(text, r.ptr);
        return;
    }
    // The shortest digits that read back, as d.ddde[+-]x.
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    const char* p = text;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    const char* const e = std::find(p, static_cast<const char*>(r.ptr), 'e');
    std::string digits(p, e);
    std::erase(digits, '.');
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, r.ptr, exponent);
    const int n = static_cast<int>(digits.size());
    const int exponentDigits = std::max(2, std::abs(exponent) >= 100 ? 3 : 2);
    // Both lengths leave out the minus sign, which is already written. For 0.001 each form takes 5
    // characters and the fixed one wins; for 0.0001 it is 6 against 5, giving "1e-04".
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = exponent >= n - 1 ? exponent + 1
                            : exponent >= 0   ? n + 1
                                              : n + 1 - exponent;
    if (fixedLength <= scientificLength) {
        if (exponent >= n - 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent - (n - 1)), '0');
        } else if (exponent >= 0) {
            // The point goes after exponent + 1 digits: 1234.5 has digits "12345" and exponent 3,
            // so four stand before it.
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits, as scientificLength counted.
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall into the
        // control character branch below; unsigned, they pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendJsonValue(std::string& out, const Value& v) {
    if (v.isOverflow()) {
        out += "\"Overflow\"";
    } else if (v.isNumeric()) {
        AppendJsonNumber(out, v.number());
    } else {
        out += "null";
    }
}

}  // namespace hydrolark

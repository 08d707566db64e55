/*
 * Expands composite format strings and turns single values into text. FormatList scans the braces,
 * passes each item to FormatValue and pads what comes back. FormatValue picks the default text, a
 * standard letter format or a custom pattern. Apart from hexadecimal, the numeric formats work on
 * Decimal, a digit string with its own exponent, so rounding, scaling and grouping act on decimal
 * digits and not on binary floats. NaN and infinity have to be turned into text before a Decimal
 * is built.
 */
#include "engine/text/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// A number as decimal digits: value = 0.digits × 10^exponent. No leading or trailing zeros in
// `digits`; zero has no digits.
struct Decimal {
    // Stays set when rounding leaves zero, so code that prints a minus must also check that digits
    // remain.
    bool negative = false;
    std::string digits;
    // Position of the point counted from the front of `digits`: 123.45 is "12345" with 3, 0.05 is
    // "5" with -1.
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }
    // Restores the invariant after digits were built or rounded. A dropped leading zero lowers the
    // exponent by one, while a dropped trailing zero changes nothing: "0012" with exponent 4
    // becomes "12" with 2.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        exponent -= static_cast<int>(lead);
        if (digits.empty()) exponent = 0;
    }
    // Keeps `keep` leading digits, rounding half away from zero.
    void RoundToDigits(int keep) {
        if (keep >= static_cast<int>(digits.size())) return;
        // The rounding place lies left of the first digit's neighbour, so the value is below half
        // a unit and becomes zero, as 0.004 does at one decimal (`keep` is -1).
        if (keep < 0) {
            digits.clear();
            Trim();
            return;
        }
        // `keep` may be 0, and then the first digit alone decides: 0.05 at one decimal drops its
        // "5", rounds up and becomes "1" with exponent 0, which is 0.1.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            // The carry turns nines into zeros. If it runs off the front, a new leading 1 moves
            // the point: 9.96 at one decimal goes from "99" to "00" to "100" with exponent 2,
            // which is 10.
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        Trim();
    }
    // The exponent counts the digits before the point, so adding the wanted decimals gives the
    // number of leading digits to keep.
    void RoundToFraction(int fractionDigits) { RoundToDigits(exponent + fractionDigits); }
    // Digits left of the point ("" for values below one).
    std::string IntegerPart() const {
        if (exponent <= 0) return {};
        std::string s = digits.substr(0, std::min<std::size_t>(digits.size(), exponent));
        // Puts back the zeros that Trim dropped: 1200 is held as "12" with exponent 4.
        s.append(exponent - s.size(), '0');
        return s;
    }
    // The first `count` digits right of the point.
    std::string FractionPart(int count) const {
        std::string s;
        for (int k = 0; k < count; ++k) {
            // Positions outside `digits` read as 0. For 0.05 the exponent is -1, so k = 0 looks at
            // index -1 and gives '0', and k = 1 gives '5'.
            const int idx = exponent + k;
            s += idx >= 0 && idx < static_cast<int>(digits.size()) ? digits[idx] : '0';
        }
        return s;
    }
};

bool IsIntegerKind(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Integer || a.kind == FormatArg::Kind::Unsigned;
}

Decimal FromUnsigned(std::uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(v);
    // Taken from the full length before Trim drops trailing zeros, which leave the exponent alone.
    d.exponent = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// Floats first keep the significant digits that the type holds (7 for float, 15 for double), so that
// 0.15f formats as 0.2 with "0.0" the way players expect.
// Reads "d.ddde±XX" (the magnitude in scientific notation).
Decimal FromScientific(std::string_view s, bool negative) {
    Decimal d;
    d.negative = negative;
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    // Scientific notation has one digit before the point and Decimal has none, hence the + 1:
    // "1.5e-01" gives "15" with exponent 0.
    d.exponent = std::stoi(std::string(s.substr(e + 1))) + 1;
    d.Trim();
    return d;
}

// The precision in fmt counts the digits after the first, hence `significant` - 1. For example,
// 0.35f is stored slightly below 0.35, but seven digits read 3.500000e-01, so one decimal gives
// 0.4. `v` must be finite, or there is no exponent to parse.
Decimal FromReal(double v, int significant) {
    return FromScientific(fmt::format("{:.{}e}", std::fabs(v), significant - 1), std::signbit(v));
}

Decimal ToDecimal(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Integer:
            // Negates in unsigned arithmetic, because the smallest 64-bit integer has no positive
            // signed counterpart.
            return FromUnsigned(a.integer < 0 ? 0 - static_cast<std::uint64_t>(a.integer) : a.integer,
                                a.integer < 0);
        case FormatArg::Kind::Unsigned:
            return FromUnsigned(a.unsignedInteger, false);
        case FormatArg::Kind::Float:
            return FromReal(a.real, 7);
        case FormatArg::Kind::Double:
            return FromReal(a.real, 15);
        case FormatArg::Kind::Bool:
        case FormatArg::Kind::Text:
            break;
    }
    return {};
}

// Shortest digits that read back as the same float or double.
Decimal ShortestDecimal(const FormatArg& a) {
    char buf[64];
    // The cast back to float selects the float overload, so 0.1f yields 1e-01 and not the longer
    // digits of its value as a double.
    const auto res =
        a.kind == FormatArg::Kind::Float
            ? std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(a.real)),
                            std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, std::fabs(a.real), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, res.ptr - buf), std::signbit(a.real));
}

// A comma follows a digit when the number of digits still to come is a positive multiple of three:
// "1234567" gets commas with 6 and 3 left, giving 1,234,567.
std::string Group(const std::string& intDigits) {
    std::string out;
    const int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
        out += intDigits[i];
        const int rest = n - i - 1;
        if (rest > 0 && rest % 3 == 0) out += ',';
    }
    return out;
}

// `minDigits` pads and never cuts: 5 with three digits and a plus sign gives E+005, 120 with two
// gives E+120.
std::string ExponentText(int e10, int minDigits, bool upper, bool plusSign) {
    std::string out(1, upper ? 'E' : 'e');
    if (e10 < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    std::string digits = std::to_string(std::abs(e10));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return out + digits;
}

// Plain decimal when the leading digit's power of ten lies in [-5, limit), else d.dddE+XX.
std::string GeneralText(const Decimal& d, int limit) {
    if (d.IsZero()) return "0";
    // Decimal has its point before the first digit, scientific notation after it, hence the - 1.
    const int e10 = d.exponent - 1;
    std::string body;
    if (e10 >= -5 && e10 < limit) {
        std::string ip = d.IntegerPart();
        // Digits right of the point: 12.5 has three digits and exponent 2, so one. For 1200 the
        // difference is negative and counts as none.
        const int frac = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
        body = (ip.empty() ? "0" : ip) + (frac > 0 ? "." + d.FractionPart(frac) : "");
    } else {
        body = d.digits.substr(0, 1) + (d.digits.size() > 1 ? "." + d.digits.substr(1) : "") +
               ExponentText(e10, 2, true, true);
    }
    return (d.negative ? "-" : "") + body;
}

std::string DefaultText(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Text:
            return a.text;
        case FormatArg::Kind::Bool:
            return a.integer ? "True" : "False";
        case FormatArg::Kind::Integer:
            return std::to_string(a.integer);
        case FormatArg::Kind::Unsigned:
            return std::to_string(a.unsignedInteger);
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            break;
    }
    // to_chars writes no exponent for NaN and infinity, and FromScientific needs one, so both
    // leave here.
    if (std::isnan(a.real)) return "NaN";
    if (std::isinf(a.real)) return a.real < 0 ? "-Infinity" : "Infinity";
    // The limit is the first power of ten shown with an exponent: the float 1e8 prints as
    // 100000000, 1e9 as 1E+09.
    return GeneralText(ShortestDecimal(a), a.kind == FormatArg::Kind::Float ? 9 : 15);
}

// `d` must already be rounded, so that a value that became zero loses its minus: -0.001 as F2
// gives 0.00.
std::string Signed(const Decimal& d, std::string body) {
    return (d.negative && !d.IsZero() ? "-" : "") + body;
}

std::string Fixed(Decimal d, int precision, bool grouping) {
    // Rounds before the parts are split, since a carry can reach the integer part: 999.996 as N2
    // gives 1,000.00.
    d.RoundToFraction(precision);
    std::string ip = d.IntegerPart();
    if (ip.empty()) ip = "0";
    if (grouping) ip = Group(ip);
    return Signed(d, ip + (precision > 0 ? "." + d.FractionPart(precision) : ""));
}

// Gives nullopt for an unknown letter, or for D and X on a value that is not an integer;
// FormatValue then logs and falls back to the default text. A `precision` of -1 means that none
// was written.
std::optional<std::string> Standard(const FormatArg& a, char letter, int precision) {
    const bool upper = letter >= 'A' && letter <= 'Z';
    switch (upper ? letter : letter - 'a' + 'A') {
        case 'D': {
            if (!IsIntegerKind(a)) return std::nullopt;
            const Decimal d = ToDecimal(a);
            std::string ip = d.IntegerPart();
            // The precision is a minimum digit count without the sign: -7 as D3 gives -007.
            if (static_cast<int>(ip.size()) < precision) ip.insert(0, precision - ip.size(), '0');
            // Zero has no digits, so it needs its own "0" unless the padding supplied some.
            return Signed(d, ip.empty() ? "0" : ip);
        }
        case 'X': {
            if (!IsIntegerKind(a)) return std::nullopt;
            std::uint64_t bits = a.kind == FormatArg::Kind::Unsigned ? a.unsignedInteger
                                                                     : static_cast<std::uint64_t>(a.integer);
            // Negative numbers appear as two's complement bits; signed values outside the 32-bit
            // range keep all 64.
            if (a.kind == FormatArg::Kind::Integer && a.integer >= INT32_MIN && a.integer <= INT32_MAX)
                bits &= 0xFFFFFFFFu;  // 32-bit values show their own width, as -1 shows FFFFFFFF
            std::string s = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
            if (static_cast<int>(s.size()) < precision) s.insert(0, precision - s.size(), '0');
            return s;
        }
        case 'F':
            return Fixed(ToDecimal(a), precision < 0 ? 2 : precision, false);
        case 'N':
            return Fixed(ToDecimal(a), precision < 0 ? 2 : precision, true);
        case 'P': {
            Decimal d = ToDecimal(a);
            // Multiplies by 100 by moving the point, so 0.125 gives 12.50 %. Zero keeps the
            // exponent 0 that Trim gave it.
            if (!d.IsZero()) d.exponent += 2;
            return Fixed(d, precision < 0 ? 2 : precision, true) + " %";
        }
        case 'E': {
            Decimal d = ToDecimal(a);
            const int p = precision < 0 ? 6 : precision;
            // One digit before the point plus `p` after it. The exponent is read only after
            // rounding, because a carry can raise it: 9.99 as E1 gives 1.0E+001.
            d.RoundToDigits(p + 1);
            const int e10 = d.IsZero() ? 0 : d.exponent - 1;
            std::string mant = d.digits.empty() ? "0" : d.digits.substr(0, 1);
            if (p > 0) {
                std::string rest = d.digits.size() > 1 ? d.digits.substr(1) : "";
                // Refills the zeros that Trim dropped; rounding left at most `p` digits here, so
                // nothing is cut.
                rest.resize(p, '0');
                mant += "." + rest;
            }
            return Signed(d, mant + ExponentText(e10, 3, upper, true));
        }
        case 'G': {
            if (precision <= 0) return DefaultText(a);
            Decimal d = ToDecimal(a);
            d.RoundToDigits(precision);
            // The precision also serves as the limit for plain notation: 1234 as G2 gives 1.2E+03.
            return GeneralText(d, precision);
        }
        case 'R':
            return DefaultText(a);
        default:
            return std::nullopt;
    }
}

// Splits a custom format into its ";" sections, outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view f) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The open quote character, or 0 outside quotes; inside, the other kind of quote is ordinary
    // text.
    char quote = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    // Pushed even when empty, so there is at least one section and CustomSections can read the
    // first.
    out.push_back(f.substr(start));
    return out;
}

// Calls `literal` for quoted and escaped characters and `symbol` for the rest of a custom section.
template <class L, class S>
void WalkSection(std::string_view f, L&& literal, S&& symbol) {
    // Both passes of Custom use this walk, so they agree on which characters are placeholders. An
    // unclosed quote runs to the end of the section, and a backslash at the very end is dropped.
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '\\') {
            if (i + 1 < f.size()) literal(f[++i]);
        } else if (c == '\'' || c == '"') {
            for (++i; i < f.size() && f[i] != c; ++i) literal(f[i]);
        } else {
            symbol(c);
        }
    }
}

// Works in two passes over the section. The first counts placeholders and finds grouping and
// scaling; the number is then scaled and rounded, and the second pass writes literals and digits
// in order. The scaling must come in between, because the final digit count decides which
// placeholder gets which digit.
std::string Custom(Decimal d, std::string_view section, bool showSign) {
    // `firstZero` is the index of the first 0 among the integer placeholders, `lastZeroFrac` that
    // of the last 0 among the decimal ones; -1 means none.
    int intPh = 0, firstZero = -1, fracPh = 0, lastZeroFrac = -1, percent = 0, scale = 0, pendingCommas = 0;
    bool grouping = false, pointSeen = false;
    WalkSection(
        section, [](char) {},
        [&](char c) {
            if (c == '0' || c == '#') {
                if (!pointSeen) {
                    // A comma with integer placeholders on both sides asks for grouping, as in
                    // "#,##0". Commas after the last integer placeholder stay pending and become
                    // scaling.
                    if (pendingCommas > 0 && intPh > 0) grouping = true;
                    pendingCommas = 0;
                    if (c == '0' && firstZero < 0) firstZero = intPh;
                    ++intPh;
                } else {
                    if (c == '0') lastZeroFrac = fracPh;
                    ++fracPh;
                }
            } else if (c == '.' && !pointSeen) {
                pointSeen = true;
                if (intPh > 0) scale += pendingCommas;
                pendingCommas = 0;
            } else if (c == ',' && !pointSeen && intPh > 0) {
                ++pendingCommas;
            } else if (c == '%') {
                ++percent;
            }
        });
    if (!pointSeen && intPh > 0) scale += pendingCommas;
    // A percent sign multiplies by 100 and a scaling comma divides by 1000, both by moving the
    // point: 1234567 in "0,.0" becomes 1234.567 and prints as 1234.6.
    if (!d.IsZero()) d.exponent += 2 * percent - 3 * scale;
    d.RoundToFraction(fracPh);

    // From the first 0 on, each integer placeholder shows a digit, even a #: 5 in "0#" gives 05.
    const int minInt = firstZero < 0 ? 0 : intPh - firstZero;
    std::string intStr = d.IntegerPart();
    if (static_cast<int>(intStr.size()) < minInt) intStr.insert(0, minInt - intStr.size(), '0');
    // Zeros that fall on # placeholders after the last 0 are then removed: 1.5 in "0.0##" starts
    // as "500" and keeps "5".
    std::string fracStr = d.FractionPart(fracPh);
    while (static_cast<int>(fracStr.size()) > lastZeroFrac + 1 && fracStr.back() == '0') fracStr.pop_back();

    const int len = static_cast<int>(intStr.size());
    std::string out;
    // Commas depend on the digits left in the whole number, so they fall right however the digits
    // are spread over placeholders.
    const auto emitInt = [&](int from, int to) {
        for (int pos = from; pos < to; ++pos) {
            out += intStr[pos];
            const int rest = len - pos - 1;
            if (grouping && rest > 0 && rest % 3 == 0) out += ',';
        }
    };
    int intIdx = 0, fracIdx = 0;
    bool point = false;
    WalkSection(
        section, [&](char c) { out += c; },
        [&](char c) {
            if ((c == '0' || c == '#') && !point) {
                // With more digits than placeholders, the first one also writes the surplus: 12345
                // in "#,##0" has five digits for four places, so two are written here and one at
                // each later place.
                if (intIdx == 0 && len > intPh) {
                    emitInt(0, len - intPh + 1);
                } else if (const int k = intIdx - (intPh - len); k >= 0) {
                    // With fewer digits, k is negative for the leading placeholders and they write
                    // nothing: 7 in "##0" appears only at the third.
                    emitInt(k, k + 1);
                }
                ++intIdx;
            } else if (c == '0' || c == '#') {
                if (fracIdx < static_cast<int>(fracStr.size())) out += fracStr[fracIdx];
                ++fracIdx;
            } else if (c == '.') {
                if (point) return;
                point = true;
                // No integer placeholder exists to carry the digits, so they are written at the
                // point: 12.5 in ".0" gives 12.5.
                if (intPh == 0) emitInt(0, len);
                // The point goes away with its decimals: 3 in "0.#" gives 3.
                if (!fracStr.empty()) out += '.';
            } else if (c != ',') {
                out += c;
            }
        });
    // Looks at the digits after rounding, so -0.001 in "0.00" shows no minus. The sign goes before
    // literal text too: -5 in "$0" gives -$5.
    const bool nonZero = intStr.find_first_not_of('0') != std::string::npos ||
                         fracStr.find_first_not_of('0') != std::string::npos;
    return (showSign && d.negative && nonZero ? "-" : "") + out;
}

std::string CustomSections(const FormatArg& a, std::string_view format) {
    Decimal d = ToDecimal(a);
    const auto sections = Sections(format);
    // Chosen by the value before rounding: 0.001 in "0;-0;none" prints 0, not none. An empty
    // section falls through to the first.
    if (sections.size() >= 3 && d.IsZero() && !sections[2].empty()) return Custom(d, sections[2], false);
    if (sections.size() >= 2 && d.negative && !d.IsZero() && !sections[1].empty()) {
        // The negative section brings its own marking, so it gets the magnitude: -5 in "0;(0)"
        // gives (5).
        d.negative = false;
        return Custom(d, sections[1], false);
    }
    return Custom(d, sections[0], true);
}

// Parses "D", "F2", "x8"...: a letter and at most two digits.
bool ParseStandard(std::string_view f, char& letter, int& precision) {
    // A refusal makes FormatValue read the text as a custom format, as happens with "0.0" or the
    // four characters of "F100".
    if (f.empty() || f.size() > 3) return false;
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (const char p : f.substr(1)) {
            if (p < '0' || p > '9') return false;
            precision = precision * 10 + (p - '0');
        }
    }
    letter = c;
    return true;
}

// Reads the decimal digits at `i` (at least one, at most a million) into `value`.
bool ReadNumber(std::string_view f, std::size_t& i, int& value) {
    const std::size_t start = i;
    value = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
        value = value * 10 + (f[i] - '0');
        // Checked after each digit, so the value is at most a million before the next
        // multiplication and cannot overflow an int.
        if (value > 1000000) return false;
    }
    return i > start;
}

// Measures width in code points, so a letter of two bytes counts once when FormatList pads.
std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) pos += Utf8::Next(s, pos).length;
    return n;
}

}  // namespace

std::string TextFormat::FormatValue(const FormatArg& value, std::string_view format) {
    if (format.empty() || value.kind == FormatArg::Kind::Text || value.kind == FormatArg::Kind::Bool)
        return DefaultText(value);
    if ((value.kind == FormatArg::Kind::Float || value.kind == FormatArg::Kind::Double) &&
        !std::isfinite(value.real))
        return DefaultText(value);
    char letter = 0;
    int precision = -1;
    // A format of this shape is treated as standard for good: if it does not fit, it is not tried
    // as a custom one.
    if (ParseStandard(format, letter, precision)) {
        if (auto text = Standard(value, letter, precision)) return *text;
        Log::Error("format \"" + std::string(format) + "\" does not fit the value " + DefaultText(value));
        return DefaultText(value);
    }
    return CustomSections(value, format);
}

// Copies plain text and replaces items from left to right. Argument text goes straight to `out`
// and is not scanned again, so braces inside an argument stay as they are.
std::string TextFormat::FormatList(std::string_view f, std::span<const FormatArg> args) {
    std::string out;
    // Drops the output built so far; callers return the result at once.
    const auto fail = [&](const char* why) {
        Log::Error(std::string("bad text format (") + why + "): " + std::string(f));
        return std::string(f);
    };
    const std::size_t n = f.size();
    for (std::size_t i = 0; i < n;) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < n && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return fail("lone '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        if (!ReadNumber(f, i, index)) return fail("bad index");
        while (i < n && f[i] == ' ') ++i;
        int width = 0;
        bool left = false;
        if (i < n && f[i] == ',') {
            ++i;
            while (i < n && f[i] == ' ') ++i;
            if (i < n && f[i] == '-') {
                left = true;
                ++i;
            }
            if (!ReadNumber(f, i, width)) return fail("bad width");
            while (i < n && f[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < n && f[i] == ':') {
            const std::size_t fs = ++i;
            // The item format ends at the first '}', even one inside quotes.
            for (; i < n && f[i] != '}'; ++i)
                if (f[i] == '{') return fail("'{' inside an item format");
            itemFormat = f.substr(fs, i - fs);
        }
        if (i >= n || f[i] != '}') return fail("unclosed item");
        ++i;
        if (static_cast<std::size_t>(index) >= args.size()) return fail("index past the arguments");
        std::string text = FormatValue(args[index], itemFormat);
        const std::size_t count = CodePointCount(text);
        // The width is a minimum and longer text is not cut; the test also keeps the unsigned
        // subtraction from wrapping. For 42, "{0,5}" puts three spaces before it and "{0,-5}"
        // three after.
        if (static_cast<std::size_t>(width) > count) {
            const std::string pad(width - count, ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace engine

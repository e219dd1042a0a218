#include "model/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace hydrolark {

namespace {

// Whether x lies exactly halfway between two texts of `decimals` decimals:
// x * 10^d has a fraction of exactly one half when x is an odd multiple of
// 2^-(d+1), since 5^d is odd.
bool IsExactHalf(double x, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        return false;
    }
    // x = significand * 2^exponent with an integer significand.
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (significand == 0) {
        return false;
    }
    return exponent + std::countr_zero(significand) == -(decimals + 1);
}

// std::nearbyint in the default rounding mode, without the library call: a
// magnitude below 2^52 plus 2^52 rounds to an integer (halves to even) and
// loses it again exactly; larger ones are integers already. The sign is
// the argument's, as nearbyint keeps it for a result of zero.
double NearestInteger(double v) {
    constexpr double kTwo52 = 4503599627370496.0;
    const double magnitude = std::fabs(v);
    if (!(magnitude < kTwo52)) {
        return v;  // an integer, an infinity or NaN
    }
    return std::copysign((magnitude + kTwo52) - kTwo52, v);
}

// GCC's and clang's 128-bit integer; __extension__ keeps -Wpedantic quiet.
__extension__ using Wide = unsigned __int128;

// x 10^decimals rounded to an integer (halves to even, or away from zero
// with `halfAway`), by exact integer arithmetic: x = m 2^e exactly, so
// x 10^d = m 10^d 2^e is rounded from a 128-bit product. None where the shift or the result needs
// more than 128 or 64 bits. `decimals` is at most 17: 10^17 m stays below 2^110.
std::optional<std::uint64_t> ScaledRounded(double x, int decimals, bool halfAway = false) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    if (e < -110 || e > 10) {
        return std::nullopt;
    }
    static constexpr std::array<std::uint64_t, 18> kPowers = [] {
        std::array<std::uint64_t, 18> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) {
            p[i] = p[i - 1] * 10;
        }
        return p;
    }();
    const std::uint64_t power = kPowers[static_cast<std::size_t>(decimals)];
    const Wide product = static_cast<Wide>(m) * power;
    Wide n = 0;
    if (e >= 0) {
        n = product << e;
    } else {
        const int shift = -e;
        n = product >> shift;
        const Wide rest = product - (n << shift);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (halfAway || (n & 1) != 0))) {
            ++n;
        }
    }
    if (n >> 64 != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(n);
}

// The count of decimal digits of v, 1 for 0.
int DigitCount(std::uint64_t v) {
    static constexpr std::array<std::uint64_t, 20> kPowers = [] {
        std::array<std::uint64_t, 20> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) {
            p[i] = p[i - 1] * 10;
        }
        return p;
    }();
    // floor(log10(2^(bits - 1))) or one more: 1233 / 4096 is log10(2) to
    // within 1e-5, short of it.
    const int bits = 64 - std::countl_zero(v | 1);
    const int t = (bits * 1233) >> 12;
    return t + (v >= kPowers[static_cast<std::size_t>(t)] ? 1 : 0);
}

// "00" to "99", the digits of two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of v as the fixed text of v 10^-decimals with `whole` digits
// before the point (at least one, a 0 where there is none; 0: as many as
// are left, at least one), written from the right up to `end`, two at a
// time, the minus sign first when `negative`; where the text begins. In
// the narrowest type that holds v: the divisions by constants are cheaper.
template <typename Unsigned>
[[gnu::always_inline]] inline char* WriteDigits(char* end, Unsigned v, int decimals, int whole,
                                                bool negative) {
    char* o = end;
    auto pair = [&] {
        o -= 2;
        std::memcpy(o, &kDigitPairs[static_cast<std::size_t>(2 * (v % 100))], 2);
        v /= 100;
    };
    auto single = [&] {
        *--o = static_cast<char>('0' + v % 10);
        v /= 10;
    };
    int fraction = decimals;
    for (; fraction >= 2; fraction -= 2) {
        pair();
    }
    if (fraction == 1) {
        single();
    }
    if (decimals > 0) {
        *--o = '.';
    }
    if (whole == 0) {
        while (v >= 100) {
            pair();
        }
        if (v >= 10) {
            pair();
        } else {
            single();
        }
    } else {
        int digits = whole;
        for (; digits >= 2; digits -= 2) {
            pair();
        }
        if (digits == 1) {
            single();
        }
    }
    if (negative) {
        *--o = '-';
    }
    return o;
}

// The text of value 10^-decimals, with a minus sign when `negative`, as
// to_chars writes it in fixed form: its length first, then its digits.
std::to_chars_result WriteFixed(char* first, char* last, bool negative, std::uint64_t value,
                                int decimals) {
    const int count = DigitCount(value);
    const int whole = count > decimals ? count - decimals : 0;
    const std::ptrdiff_t length =
        (negative ? 1 : 0) + std::max(whole, 1) + (decimals > 0 ? decimals + 1 : 0);
    if (last - first < length) {
        return {last, std::errc::value_too_large};
    }
    char* const end = first + length;
    if (value <= UINT32_MAX) {
        WriteDigits(end, static_cast<std::uint32_t>(value), decimals, std::max(whole, 1), negative);
    } else {
        WriteDigits(end, value, decimals, std::max(whole, 1), negative);
    }
    return {end, std::errc()};
}

}  // namespace

// std::to_chars(x, fixed, decimals), the same text, by exact integer
// arithmetic where the rounded value fits 64 bits: to_chars takes several
// times as long, and a table row formats fourteen numbers.
std::to_chars_result FixedText(char* first, char* last, double x, int decimals) {
    constexpr int kMaxDecimals = 17;  // as far as ScaledRounded reaches
    if (!std::isfinite(x) || decimals < 0 || decimals > kMaxDecimals) {
        return std::to_chars(first, last, x, std::chars_format::fixed, decimals);
    }
    const std::optional<std::uint64_t> value = ScaledRounded(x, decimals);
    if (!value) {
        return std::to_chars(first, last, x, std::chars_format::fixed, decimals);
    }
    return WriteFixed(first, last, std::signbit(x), *value, decimals);
}

namespace {

// floor(log(ax) / log(10)), as the formatter has always worked it out.
int LogQuotientExponent(double ax) {
    return static_cast<int>(std::floor(std::log(ax) / std::log(10.0)));
}

}  // namespace

NumberWriter::NumberWriter() {
    for (int e = -kPowerRange; e <= kPowerRange; ++e) {
        const auto i = static_cast<std::size_t>(e + kPowerRange);
        powersOfTen_[i] = std::pow(10.0, e);
        powerExponents_[i] = LogQuotientExponent(powersOfTen_[i]);
    }
}

inline int NumberWriter::exponentOf(double ax) const {
    // The power of ten just below, from the binary exponent: ax lies in
    // [2^(e2-1), 2^e2), and (e2 - 1) * 78913 / 2^18 is within a hundredth of
    // (e2 - 1) * log10(2) here, so the estimate is the answer or one off.
    // frexp's exponent, read off the bits of a normal number.
    int e2 = 0;
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(ax) >> 52) & 0x7FF);
    if (biased != 0 && biased != 0x7FF) {
        e2 = biased - 1022;
    } else {
        std::frexp(ax, &e2);
    }
    int k = ((e2 - 1) * 78913) >> 18;
    if (k > -kPowerRange && k + 2 <= kPowerRange) {
        const double* p = &powersOfTen_[static_cast<std::size_t>(k + kPowerRange)];
        if (ax < p[0]) {
            --k;
            --p;
        } else if (ax >= p[1]) {
            ++k;
            ++p;
        }
        // Clear of both powers, the quotient of logarithms, whose error is
        // some 1e-14 at most here, cannot reach the next integer.
        constexpr double kMargin = 1e-12;
        if (ax > p[0] * (1.0 + kMargin) && ax < p[1] * (1.0 - kMargin)) {
            return k;
        }
        const auto i = static_cast<std::size_t>(p - powersOfTen_.data());
        if (ax == p[0]) {
            return powerExponents_[i];
        }
        if (ax == p[1]) {
            return powerExponents_[i + 1];
        }
    }
    return LogQuotientExponent(ax);
}

int NumberWriter::decimalExponent(double ax) const {
    return exponentOf(ax);
}

void NumberWriter::appendSig(std::string& out, const Value& v, double m, int digits,
                             int minDecimals) const {
    if (!v.isNumeric()) {
        if (v.isOverflow()) {
            out += "Overflow";
        }
        return;
    }
    const double x = v.number() * m;
    if (!std::isfinite(x)) {
        return;
    }
    // The quotient of two natural logarithms, as the formatter has always
    // done; for exact powers of ten it can fall just below the integer.
    const int k = v.number() == 0.0 || x == 0.0 ? 0 : exponentOf(std::fabs(x));
    int decimals = digits - k - 1;
    if (decimals < 0) {
        decimals = 0;
    }
    if (decimals < minDecimals) {
        appendFixed(out, x, minDecimals);
        return;
    }
    const int e = k - digits + 1;
    const double scale = e >= -kPowerRange && e <= kPowerRange
                             ? powersOfTen_[static_cast<std::size_t>(e + kPowerRange)]
                             : std::pow(10.0, e);
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    const double n = NearestInteger(x / scale);
    const double y = n * scale;
    // Where the text has the decimals of the scale (10^-decimals, within an
    // ulp or two), y is n times it to within 2^-50 n of the last decimal:
    // below 2^48 that is under a quarter, so the text of y is n's digits.
    constexpr double kTwo48 = 281474976710656.0;
    constexpr int kScaledDecimals = 17;
    if (e == -decimals && decimals <= kScaledDecimals && n != 0.0 && std::fabs(n) < kTwo48 &&
        std::isfinite(y)) {
        // Below 2^48: the signed conversion, one instruction, is exact.
        appendScaledInteger(out, y, std::signbit(n),
                            static_cast<std::uint64_t>(static_cast<std::int64_t>(std::fabs(n))),
                            decimals);
        return;
    }
    appendNumberText(out, y, decimals);
}

void NumberWriter::appendDec(std::string& out, const Value& v, double m, int decimals) const {
    if (!v.isNumeric()) {
        if (v.isOverflow()) {
            out += "Overflow";
        }
        return;
    }
    appendFixed(out, v.number() * m, decimals);
}

void NumberWriter::appendFixed(std::string& out, double x, int decimals) const {
    // A text rounds an exact half away from zero, and shows no sign where it
    // rounds to zero: the plain assembly takes the next double away from
    // zero for a half, which rounds the same way wherever the rounded
    // integer is below 2^48 (the double's spacing is then under 2^-4 of the
    // last decimal). There the integer's digits are written straight.
    constexpr int kMaxDecimals = 17;
    constexpr std::uint64_t kTwo48 = std::uint64_t{1} << 48;
    if (decimals >= 0 && decimals <= kMaxDecimals && std::isfinite(x)) {
        const std::optional<std::uint64_t> n = ScaledRounded(x, decimals, true);
        if (n && *n < kTwo48) {
            appendScaledInteger(out, x, *n != 0 && std::signbit(x), *n, decimals);
            return;
        }
    }
    appendNumberText(out, x, decimals);
}

NumberFormat::NumberFormat(std::string_view decimal, std::string_view group, std::string_view minus)
    : decimal_(decimal),
      group_(group),
      minus_(minus),
      plainSymbols_(decimal == "." && minus == "-") {}

inline void NumberFormat::appendSymbols(std::string& out, const char* p, const char* end,
                                        int decimals) const {
    // A fixed text has exactly `decimals` digits after its point.
    const char* const point = decimals > 0 ? end - decimals - 1 : end;
    // Most numbers have no group symbol to put in: the text as it is, where
    // the locale's symbols are the plain ones.
    if (plainSymbols_ && point - p <= (*p == '-' ? 4 : 3)) {
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    appendGrouped(out, p, point, end);
}

void NumberFormat::assemble(std::string& out, double x, int decimals) const {
    // Qt rounds an exact half away from zero; to_chars sends it to the even
    // neighbour. The next double away from zero rounds the way Qt does.
    if (IsExactHalf(x, decimals)) {
        x = std::nextafter(x, x < 0 ? -HUGE_VAL : HUGE_VAL);
    }
    char buffer[400];
    std::vector<char> wide;
    char* plain = buffer;
    std::to_chars_result r = FixedText(plain, plain + sizeof buffer, x, decimals);
    if (r.ec != std::errc()) {
        // Hundreds of decimals: only a caller's mistake asks for them.
        wide.resize(static_cast<std::size_t>(decimals) + 330);
        plain = wide.data();
        r = FixedText(plain, plain + wide.size(), x, decimals);
    }
    appendSymbols(out, plain, r.ptr, decimals);
}

void NumberFormat::appendScaledInteger(std::string& out, double, bool negative, std::uint64_t n,
                                       int decimals) const {
    // At most 15 digits, 17 decimals, a leading zero, the point and the sign,
    // written from the end of the buffer.
    char buffer[48];
    char* const end = buffer + sizeof buffer;
    const char* const start =
        n <= UINT32_MAX ? WriteDigits(end, static_cast<std::uint32_t>(n), decimals, 0, negative)
                        : WriteDigits(end, n, decimals, 0, negative);
    appendSymbols(out, start, end, decimals);
}

void NumberFormat::appendGrouped(std::string& out, const char* p, const char* point,
                                 const char* end) const {
    if (p < end && *p == '-') {
        out += minus_;
        ++p;
    }
    // The integer digits in groups of three from the right, the first group
    // one to three digits long.
    if (group_.empty()) {
        out.append(p, static_cast<std::size_t>(point - p));
    } else {
        const char* d = p;
        auto first = (point - p) % 3;
        if (first == 0) {
            first = 3;
        }
        out.append(d, static_cast<std::size_t>(std::min(d + first, point) - d));
        for (d += first; d < point; d += 3) {
            out += group_;
            out.append(d, 3);
        }
    }
    if (point < end) {
        out += decimal_;
        out.append(point + 1, static_cast<std::size_t>(end - (point + 1)));
    }
}

void NumberFormat::appendNumberText(std::string& out, double x, int decimals) const {
    if (!std::isfinite(x)) {
        return;
    }
    if (decimals < 0) {
        decimals = 0;
    }
    const std::size_t start = out.size();
    assemble(out, x, decimals);
    // A value that rounds to zero shows without a sign ("-0.00" is no answer).
    if (std::signbit(x) && out.compare(start, minus_.size(), minus_) == 0 &&
        std::none_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](char c) { return c >= '1' && c <= '9'; })) {
        out.resize(start);
        assemble(out, 0.0, decimals);
    }
}

}  // namespace hydrolark

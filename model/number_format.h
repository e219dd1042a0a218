#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/value.h"

// The number texts of results without Qt: the significant-digit and decimal
// forms, and the plain assembly of a number from a locale's symbols. The
// window's and the command line's regional texts (core/number_texts.h) are
// built on this, and the command line's quick solve uses it alone.
namespace hydrolark {

// Writes the texts of results. How a number of given decimals is written is
// the locale's; which decimals a significant-digit text takes is the same
// everywhere.
class NumberWriter {
  public:
    NumberWriter();
    virtual ~NumberWriter() = default;

    // x with exactly `decimals` digits after the decimal symbol (negative
    // counts as none), appended as UTF-8; nothing for a non-finite x. A value
    // that rounds to zero shows without a sign.
    virtual void appendNumberText(std::string& out, double x, int decimals) const = 0;
    // The same text of y where its digits are those of the integer n with a
    // minus sign when `negative` (false for 0): y is n times 10^-decimals to
    // within a quarter of the last decimal, or n is y's rounding to the
    // decimals. By default the text of y.
    virtual void appendScaledInteger(std::string& out, double y, bool negative, std::uint64_t n,
                                     int decimals) const {
        (void)negative;
        (void)n;
        appendNumberText(out, y, decimals);
    }

    // `digits` significant digits of v * m; "Overflow" for the marker, nothing
    // for a blank; the Boolean false writes as 0. Where those digits would
    // show fewer than `minDecimals` decimals, v * m with that many instead.
    void appendSig(std::string& out, const Value& v, double m, int digits,
                   int minDecimals = 0) const;
    // v * m with exactly `decimals` decimals; "Overflow" or nothing as above.
    void appendDec(std::string& out, const Value& v, double m, int decimals) const;

    // floor(log(ax) / log(10)), the power of ten a significant-digit text
    // starts from, as the formatter has always worked it out (for exact
    // powers of ten the quotient can fall just below the integer), but by
    // the table of powers wherever ax is clear of them.
    int decimalExponent(double ax) const;

  protected:
    NumberWriter(const NumberWriter&) = default;
    NumberWriter& operator=(const NumberWriter&) = default;

  private:
    // appendNumberText(out, x, decimals), straight from the rounded integer
    // where that is the same text.
    void appendFixed(std::string& out, double x, int decimals) const;
    // decimalExponent, inlined where the texts take it.
    [[gnu::always_inline]] int exponentOf(double ax) const;

    // 10^e for e in -kPowerRange..kPowerRange as std::pow gives it (every
    // significant-digit text takes one), worked out once.
    static constexpr int kPowerRange = 30;
    std::array<double, 2 * kPowerRange + 1> powersOfTen_{};
    // decimalExponent of each of those powers itself, by the quotient of
    // logarithms (a table's slope of 0.001 is one), worked out once.
    std::array<int, 2 * kPowerRange + 1> powerExponents_{};
};

// A locale's number texts assembled from its symbols: the minus sign, the
// integer digits with the group symbol every three digits from the right,
// the decimal symbol and the fraction. Exactly the locale's own texts where
// it writes plain digits in groups of three.
class NumberFormat final : public NumberWriter {
  public:
    // The period, no grouping and '-': what a program reads.
    NumberFormat() : NumberFormat(".", "", "-") {}
    NumberFormat(std::string_view decimal, std::string_view group, std::string_view minus);

    void appendNumberText(std::string& out, double x, int decimals) const override;
    void appendScaledInteger(std::string& out, double y, bool negative, std::uint64_t n,
                             int decimals) const override;

    const std::string& decimal() const { return decimal_; }

  private:
    // The text of x rounded to `decimals` (an exact half away from zero),
    // with a sign for a negative x even where it rounds to zero.
    void assemble(std::string& out, double x, int decimals) const;
    // The plain fixed text from `p` to `end`, of `decimals` decimals, by the
    // locale's symbols; appendGrouped where it takes more than the text as
    // it is (`point`: its decimal point or end).
    void appendSymbols(std::string& out, const char* p, const char* end, int decimals) const;
    void appendGrouped(std::string& out, const char* p, const char* point, const char* end) const;

    std::string decimal_;
    std::string group_;
    std::string minus_;
    // Whether the decimal symbol and the minus are the period and '-'.
    bool plainSymbols_ = false;
};

// std::to_chars(first, last, x, std::chars_format::fixed, decimals), made
// faster for the numbers a table shows.
std::to_chars_result FixedText(char* first, char* last, double x, int decimals);

}  // namespace hydrolark

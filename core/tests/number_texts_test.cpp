/*
 * Checks that numbers become text and text becomes numbers in the form each locale uses, and that
 * faster ways of writing digits give the same characters as slower ones. A table of cases or a set
 * of generated doubles goes through a NumberTexts or NumberFormat object, and the result is held
 * against a fixed text, QLocale, std::to_chars, a logarithm formula or a second route through the
 * same code. Reading is tested on fixed entries and on texts just written, so writer and reader
 * are tied together. Tests share just the two constant locale objects below; one test also changes
 * the process-wide C locale and has to put it back.
 */
#include "core/number_texts.h"
#include "core/leading_value.h"
#include "core/range_check.h"

#include <gtest/gtest.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

// Both objects are built before main runs the tests and live to the end of the program, so the
// case tables can hold references to them. The pair swaps the roles of comma and period, which
// shows whether a text was read by the locale's own rules.
const NumberTexts kEnglishUS{QLocale(QLocale::English, QLocale::UnitedStates)};
const NumberTexts kGerman{QLocale(QLocale::German, QLocale::Germany)};

// One formatting case. The numbers member is a reference, so a row must name an object that
// outlives the table. The value is multiplied by multiplier before rounding, and expected is
// UTF-8.
struct SigCase {
    const char* name;
    const NumberTexts& numbers;
    Value value;
    double multiplier;
    int digits;
    const char* expected;
};

TEST(FormatSig, RoundsToSignificantDigitsInTheRegionalForm) {
    // The decimals shown are digits - 1 - exponent, with the exponent taken before rounding.
    // 0.0123456 has exponent -2, so three digits need 4 decimals: 0.0123. 12345.6 has exponent 4,
    // which gives -2, so it rounds to hundreds: 12,300. 999.6 has exponent 2 and no decimals, and
    // stays so after it becomes 1,000. In the seventeen-digit row doubles lie 2048 apart, so no
    // neighbouring double is a whole thousand and the nearest one is shown in full.
    const SigCase cases[] = {
        {"three digits of a hundred", kEnglishUS, 123.456, 1, 3, "123"},
        {"small value keeps three digits", kEnglishUS, 0.0123456, 1, 3, "0.0123"},
        {"large value grouped and rounded", kEnglishUS, 12345.6, 1, 3, "12,300"},
        {"trailing zeros kept", kEnglishUS, 1.5, 1, 3, "1.50"},
        {"zero", kEnglishUS, 0.0, 1, 3, "0.00"},
        {"half rounds down to even", kEnglishUS, 2.5, 1, 1, "2"},
        {"half rounds up to even", kEnglishUS, 3.5, 1, 1, "4"},
        {"negative half rounds to even", kEnglishUS, -2.5, 1, 1, "-2"},
        {"negative half rounds away to even", kEnglishUS, -3.5, 1, 1, "-4"},
        {"seventeen digits of a number past 2^53", kEnglishUS, 12345678901234567890.0, 1, 17,
         "12,345,678,901,234,567,168"},
        {"group of one digit first", kEnglishUS, 1234567.0, 1, 7, "1,234,567"},
        {"carry into a new digit keeps the decimals fixed before rounding", kEnglishUS, 999.6, 1, 3,
         "1,000"},
        {"negative keeps its sign", kEnglishUS, -1.5, 1, 3, "-1.50"},
        // ln(1000)/ln(10) falls just below 3, so four digits show one decimal.
        {"exact power of ten by the logarithm quotient", kEnglishUS, 1000.0, 1, 4, "1,000.0"},
        // 35.31467 x (1 / 35.31467) is a hair below 1, so the digit count
        // is taken from the decade below and 1 shows with three decimals.
        {"multiplier just below a power of ten", kEnglishUS, 35.31467, 1 / 35.31467, 3, "1.000"},
        {"multiplier converts to display units", kEnglishUS, 70.62934, 1 / 35.31467, 3, "2.00"},
        {"full pipe's false Froude number reads 0", kEnglishUS, Value::False(), 1, 3, "0.00"},
        {"German decimal comma", kGerman, 1.5, 1, 3, "1,50"},
        {"German grouping point", kGerman, 12345.6, 1, 3, "12.300"},
    };
    for (const SigCase& c : cases) {
        // EXPECT lets the remaining rows run after a failure, and the row's name tells which one
        // failed.
        EXPECT_EQ(c.numbers.FormatSig(c.value, c.multiplier, c.digits),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(FormatSig, NonNumbersPassUnchanged) {
    // A blank gives empty text and an overflow its word, whatever multiplier and digits are
    // passed. QString() compares equal to any empty string, so this does not tell a null string
    // from an empty one.
    EXPECT_EQ(kEnglishUS.FormatSig(Value::Blank(), 1, 3), QString());
    EXPECT_EQ(kEnglishUS.FormatSig(Value::Overflow(), 1, 3), QStringLiteral("Overflow"));
    EXPECT_EQ(kEnglishUS.FormatDec(Value::Blank(), 1, 3), QString());
    EXPECT_EQ(kEnglishUS.FormatDec(Value::Overflow(), 1, 3), QStringLiteral("Overflow"));
}

TEST(FormatDec, FixedDecimalsInTheRegionalForm) {
    EXPECT_EQ(kEnglishUS.FormatDec(2.0, 1, 3), QStringLiteral("2.000"));
    EXPECT_EQ(kEnglishUS.FormatDec(1234.5678, 1, 2), QStringLiteral("1,234.57"));
    // The multiplier acts before the rounding: 1 / 3.28084 is 0.30480, shown as 0.305. Rounding
    // first would give the same 1.000 but lose digits for other values.
    EXPECT_EQ(kEnglishUS.FormatDec(1.0, 1 / 3.28084, 3), QStringLiteral("0.305"));
    EXPECT_EQ(kGerman.FormatDec(1234.5678, 1, 2), QStringLiteral("1.234,57"));
    // A value that rounds to zero shows no sign.
    EXPECT_EQ(kEnglishUS.FormatDec(-0.0001, 1, 2), QStringLiteral("0.00"));
}

TEST(NumberText, MatchesQtsRegionalFormInEveryKindOfLocale) {
    // Plain-digit locales with groups of three take a faster path; the others
    // (India's lakh grouping, Arabic digits) go through QLocale itself.
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland),
        QLocale(QLocale::English, QLocale::India),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale::c(),
    };
    // The values cover both sides of one group of three (999.5 and 1234.5), several groups,
    // numbers that vanish at five decimals (7e-9), and 1e20, which is too large for a 64-bit
    // integer.
    const double values[] = {0.0,    1.5,        -1.5,     0.125,         2.0625,   999.5,
                             1234.5, -12345.678, 1e6,      123456789.123, 0.000123, 7e-9,
                             1e20,   -0.4,       35.31467, 3.28084};
    for (const QLocale& l : locales) {
        const NumberTexts numbers(l);
        QLocale grouped = l;
        // QLocale::c() leaves out group separators by default, unlike the other locales here.
        // Resetting the options makes the expected text grouped for it too, which is what
        // NumberTexts writes when made from that locale.
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        for (const double v : values) {
            for (int d = 0; d <= 5; ++d) {
                QString expected = grouped.toString(v, 'f', d);
                // Qt writes -0.4 to no decimals with a minus sign before the zero. That text reads
                // as -0.0, which equals 0.0, so the expectation becomes the text of plain zero.
                // Text that did not read would be an empty optional, which is unequal to 0.0, and
                // would keep its form.
                if (numbers.read(expected) == 0.0) {
                    expected = grouped.toString(0.0, 'f', d);  // no "-0.0"
                }
                EXPECT_EQ(numbers.numberText(v, d), expected)
                    << l.name().toStdString() << ' ' << v << ' ' << d;
            }
        }
    }
}

TEST(NumberText, AppendedAsUtf8TheSameTextsAfterWhatIsThere) {
    // French groups with a narrow no-break space, Swiss German with a
    // right single quote, India and Arabic go through QLocale.
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland),   QLocale(QLocale::English, QLocale::India),
        QLocale(QLocale::Arabic, QLocale::Egypt),
    };
    // Besides plain numbers the list holds -0.0004, which rounds to zero at few decimals, and the
    // blank, overflow and false values, so the appending functions must treat non-numbers as the
    // QString functions do.
    const Value values[] = {0.0,  -0.0004, 1234.5,         -98765.4321,       0.000123,
                            1e20, 3.5e-9,  Value::Blank(), Value::Overflow(), Value::False()};
    for (const QLocale& l : locales) {
        const NumberTexts numbers(l);
        for (const Value& v : values) {
            for (int d = 1; d <= 5; ++d) {
                SCOPED_TRACE(testing::Message() << l.name().toStdString() << ' ' << v << ' ' << d);
                // The string starts with other text because the functions must add to the end and
                // leave what is there alone. The first two characters are checked separately, then
                // the rest is compared with the QString result in UTF-8.
                std::string sig = "x,";
                numbers.appendSig(sig, v, 1.0, d);
                EXPECT_EQ(sig.substr(0, 2), "x,");
                EXPECT_EQ(sig.substr(2), numbers.FormatSig(v, 1.0, d).toStdString());
                std::string dec = "y";
                numbers.appendDec(dec, v, 0.5, d);
                EXPECT_EQ(dec.substr(0, 1), "y");
                EXPECT_EQ(dec.substr(1), numbers.FormatDec(v, 0.5, d).toStdString());
            }
        }
    }
}

TEST(FixedText, SameTextAsToChars) {
    // Exact halves in binary (0.125 to 2 decimals, 2.5 to none), values
    // just either side of them, large and tiny numbers (which take the
    // library's own path), negatives and zeros.
    std::vector<double> values = {0.0,   -0.0,       0.125,   -0.125, 2.5,    3.5,
                                  0.005, 1e15 + 0.5, 1e19,    1.8e19, 1e-18,  4e-18,
                                  1e-5,  123456.789, -0.0004, 5e-324, 1e300,  999.5,
                                  0.045, 1.00000005, 1e-320,  9.25,   -2.675, 1e17};
    // The loop runs over a copy because push_back on the vector being walked could move its
    // storage and invalidate the iterators. Each starting value gains its next double up and down,
    // so an exact half such as 0.125 is tested together with numbers that must round clearly one
    // way.
    for (double x : std::vector<double>(values)) {
        values.push_back(std::nextafter(x, HUGE_VAL));
        values.push_back(std::nextafter(x, -HUGE_VAL));
    }
    // The fixed seed makes a run repeatable with the same standard library, so a failing value
    // comes up again.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 20);
    for (int i = 0; i < 50000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    for (const double x : values) {
        for (int d = 0; d <= 20; ++d) {
            // The longest text here is 1e300 with twenty decimals: 301 digits, a point and 20
            // more, 322 characters. Larger values or more decimals need this size checked again.
            char expected[400];
            char actual[400];
            const std::to_chars_result a =
                std::to_chars(expected, expected + sizeof expected, x, std::chars_format::fixed, d);
            const std::to_chars_result b = FixedText(actual, actual + sizeof actual, x, d);
            // The strings are built from the start and end pointers because to_chars writes no
            // terminating zero. Comparing characters rather than parsed values also catches a lost
            // sign on -0.0 or a missing trailing zero.
            ASSERT_EQ(std::string(actual, b.ptr), std::string(expected, a.ptr))
                << std::setprecision(17) << x << " to " << d << " decimals";
        }
    }
    // The text 1234.50 needs seven characters and the buffer has four. FixedText must report this
    // by its error code, as std::to_chars does, and callers have to look at ec before using the
    // text.
    char small[4];
    EXPECT_EQ(FixedText(small, small + sizeof small, 1234.5, 2).ec, std::errc::value_too_large);
}

// A writer that takes every text through the text of its value, as every
// writer did before the rounded integer's digits were written straight.
class ByRoundedValue final : public NumberWriter {
  public:
    // Only a reference is kept, so the format must outlive this writer. In the test below both
    // live within one pass of the loop over formats.
    explicit ByRoundedValue(const NumberFormat& format) : format_(format) {}
    // The one function overridden here. appendSig and appendDec are inherited from NumberWriter,
    // so their texts come through this call with the value already rounded, while the separators
    // and minus are those of the wrapped format.
    void appendNumberText(std::string& out, double x, int decimals) const override {
        format_.appendNumberText(out, x, decimals);
    }

  private:
    const NumberFormat& format_;
};

TEST(NumberFormat, TextsFromTheRoundedIntegerAreTheValuesTexts) {
    // Periods and commas, grouping or none, another minus; values of every
    // size, halves of the last digit and their neighbours (also beside 2^48,
    // where the integer's digits give way), powers of ten, negatives, zero;
    // significant digits, some with at least a number of decimals, and
    // fixed decimals.
    const NumberFormat formats[] = {NumberFormat(), NumberFormat(".", ",", "-"),
                                    NumberFormat(",", ".", "\u2212"),
                                    NumberFormat(",", "\u202f", "-")};
    std::vector<double> values = {0.0,     -0.0,   1.0,    10.0,   0.1,      0.001,   9.995,
                                  0.0995,  99.95,  -2.675, 1.0e-7, 123456.5, 2999.97, 0.125,
                                  -0.0625, 1.0e15, 3e-300, 4.5e15, -0.0004,  2.5,     1e-9};
    // Adding 0.5, 0.25 or 0.125 to a large power of two puts the value on or near a rounding tie.
    // At 2^50 doubles lie 0.25 apart, so adding 0.125 falls back to 2^50 itself. Divided by 1000,
    // the same numbers meet their ties at three decimals, where scaling by 1000 leads back beside
    // the power of two.
    for (const double half : {0.5, 0.25, 0.125}) {
        for (const double big : {0x1p44, 0x1p47, 0x1p48, 0x1p50}) {
            values.push_back(big + half);
            values.push_back(big / 1000.0 + half / 1000.0);
        }
    }
    for (int e = -25; e <= 25; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(2.5 * std::pow(10.0, e));
    }
    // Walks a copy, since the vector grows inside the loop. Neighbours are added for the listed
    // value only, and the negative is that of the value itself, not of its neighbours.
    for (double x : std::vector<double>(values)) {
        values.push_back(std::nextafter(x, HUGE_VAL));
        values.push_back(std::nextafter(x, -HUGE_VAL));
        values.push_back(-x);
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-22, 22);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    for (const NumberFormat& format : formats) {
        const ByRoundedValue byValue(format);
        for (const double x : values) {
            // Neither route has a fixed expected text here: the test demands that the two agree.
            // Seventeen digits are enough to tell any two doubles apart.
            for (int digits = 1; digits <= 17; ++digits) {
                std::string straight;
                std::string rounded;
                format.appendSig(straight, Value(x), 1.0, digits);
                byValue.appendSig(rounded, Value(x), 1.0, digits);
                ASSERT_EQ(straight, rounded)
                    << std::setprecision(17) << x << " to " << digits << " digits";
                // Both functions append, so without clearing, the second comparison would include
                // the first texts as well.
                straight.clear();
                rounded.clear();
                // The last argument is the least number of decimals. Half the digit count, rounded
                // down, runs from 0 at one digit to 8 at seventeen, so the minimum sometimes
                // decides and sometimes has no effect.
                format.appendSig(straight, Value(x), 1.0, digits, digits / 2);
                byValue.appendSig(rounded, Value(x), 1.0, digits, digits / 2);
                ASSERT_EQ(straight, rounded) << std::setprecision(17) << x << " to " << digits
                                             << " digits, " << digits / 2 << " decimals";
            }
            // Starting at -1 includes a negative number of decimals, where rounding takes place
            // left of the decimal point, and 19 goes past the digits a double can hold.
            for (int decimals = -1; decimals <= 19; ++decimals) {
                std::string straight;
                std::string rounded;
                format.appendDec(straight, Value(x), 1.0, decimals);
                byValue.appendDec(rounded, Value(x), 1.0, decimals);
                ASSERT_EQ(straight, rounded)
                    << std::setprecision(17) << x << " to " << decimals << " decimals";
            }
        }
    }
}

// One reading case for two of the tests. An empty optional means the text is no number, which
// keeps a refused entry apart from one that reads as 0.
struct ReadCase {
    const char* name;
    const NumberTexts& numbers;
    const char* text;
    std::optional<double> expected;
};

TEST(NumberReading, AcceptsTheRegionalFormAndItsGrouping) {
    const ReadCase cases[] = {
        {"plain decimal", kEnglishUS, "0.013", 0.013},
        {"grouping the formatter writes", kEnglishUS, "1,234.5", 1234.5},
        {"blanks around", kEnglishUS, " 12 ", 12.0},
        {"exponent", kEnglishUS, "1e-3", 0.001},
        {"leading decimal point", kEnglishUS, ".5", 0.5},
        {"misplaced comma is not a number", kEnglishUS, "1,5", std::nullopt},
        {"partial entry", kEnglishUS, "-", std::nullopt},
        {"empty", kEnglishUS, "", std::nullopt},
        {"unit after the number", kEnglishUS, "12.5 ft", std::nullopt},
        {"infinity is no input", kEnglishUS, "inf", std::nullopt},
        {"NaN is no input", kEnglishUS, "nan", std::nullopt},
        {"beyond double range", kEnglishUS, "1e999", std::nullopt},
        {"German decimal comma", kGerman, "1,5", 1.5},
        {"German grouping", kGerman, "1.234,5", 1234.5},
        {"English text in Germany", kGerman, "1,234.5", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // Optionals are equal when both are empty or when both hold equal doubles. There is no
        // tolerance, so a reading that is off by the last bit fails.
        EXPECT_EQ(c.numbers.read(QString::fromUtf8(c.text)), c.expected) << c.name;
    }
}

TEST(NumberReading, FormattedTextsReadBack) {
    for (const NumberTexts* n : {&kEnglishUS, &kGerman}) {
        // At five digits 12345.6 is shown as 12,346 or 12.346, so the number read back is the
        // rounded one. exactText on the next line must lose nothing: 0.1 + 0.2 is
        // 0.30000000000000004, not 0.3.
        EXPECT_EQ(n->read(n->FormatSig(12345.6, 1, 5)), 12346.0);
        EXPECT_EQ(n->read(n->exactText(0.1 + 0.2)), 0.1 + 0.2);
    }
}

// Magnitudes from 1e-9 to 1e12, each with a few sets of digits and both signs.
std::vector<double> MagnitudesOfEveryDecade() {
    std::vector<double> values;
    for (int e = -9; e <= 12; ++e) {
        for (const double m : {1.0, 1.2345678, 9.87654321}) {
            // The power is parsed from text instead of computed by std::pow, so for m = 1.0 it is
            // exactly the double that 1e-9 or 1e12 reads as. Twenty-two exponents, three factors
            // and two signs give 132 values.
            const double x = (QByteArray("1e") + QByteArray::number(e)).toDouble() * m;
            values.push_back(x);
            values.push_back(-x);
        }
    }
    return values;
}

// What the program writes under any locale it reads back under that locale:
// the shortest text to the same double, the formatted texts to the number
// they show (the number the same text shows in the C locale).
TEST(NumberReading, EveryLocaleReadsBackWhatItWrites) {
    // Gives the number a formatted text stands for. 1.2345678 to three digits is 1.23 here, so a
    // locale that writes 1,23 must read 1.23 and not the value it started from.
    const NumberTexts c(QLocale::c());
    const std::vector<double> values = MagnitudesOfEveryDecade();
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Without a minimum an empty list would let the loop below run zero times and the test pass.
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& l : locales) {
        const NumberTexts numbers(l);
        int faults = 0;
        auto expect = [&](const QString& text, std::optional<double> value, const char* what,
                          double v, int digits) {
            // The counter rises only on a mismatch, because && skips the right side otherwise. It
            // starts again for each locale, so at most three failures are printed per locale, and
            // any one of them already fails the test.
            if (numbers.read(text) != value && ++faults <= 3) {
                ADD_FAILURE() << l.name().toStdString() << ' ' << what << " of " << v << " to "
                              << digits << ": \"" << text.toStdString() << "\" reads "
                              << numbers.read(text).value_or(-0.0);
            }
        };
        for (const double v : values) {
            // The 0 only fills the digits place in the message, as exactText takes no digit count.
            expect(numbers.exactText(v), v, "exact text", v, 0);
            for (int d = 1; d <= 5; ++d) {
                expect(numbers.FormatSig(v, 1, d), c.read(c.FormatSig(v, 1, d)), "FormatSig", v, d);
            }
            for (int d = 0; d <= 5; ++d) {
                expect(numbers.FormatDec(v, 1, d), c.read(c.FormatDec(v, 1, d)), "FormatDec", v, d);
            }
        }
    }
}

// The forms QLocale writes and does not read itself: exponent words and signs
// with direction marks. They read as numbers; what is no number stays none.
TEST(NumberReading, ExponentWordsAndMarkedSignsAreNumbers) {
    const NumberTexts egypt{QLocale(QLocale::Arabic, QLocale::Egypt)};
    const NumberTexts iran{QLocale(QLocale::Persian, QLocale::Iran)};
    const NumberTexts israel{QLocale(QLocale::Hebrew, QLocale::Israel)};
    const NumberTexts ukraine{QLocale(QLocale::Ukrainian, QLocale::Ukraine)};
    const NumberTexts sweden{QLocale(QLocale::Swedish, QLocale::Sweden)};
    // Each accepted form has refused partners: a lone sign, a doubled sign, an exponent without
    // digits, a wrong group. Dropping marks or swapping exponent words must not turn those into
    // numbers. The Ukrainian row uses the Cyrillic letter that looks like a Latin E; retyped in
    // Latin it would no longer test the exponent word.
    const ReadCase cases[] = {
        {"Arabic exponent", egypt, "١اس؜-٠٤", 1e-4},
        {"Arabic exponent without its mark", egypt, "١اس-٠٤", 1e-4},
        {"Arabic negative", egypt, "؜-٠٫٠٠١", -0.001},
        {"Arabic grouping", egypt, "؜-١٢٬٣٤٥٫٥", -12345.5},
        {"Arabic text with Western digits", egypt, "5E-05", 5e-5},
        {"Arabic exponent without digits", egypt, "١اس", std::nullopt},
        {"Arabic sign alone", egypt, "؜-", std::nullopt},
        {"Arabic double sign", egypt, "؜-؜-١", std::nullopt},
        {"Arabic misplaced grouping", egypt, "؜-١٢٬٣٤٫٥", std::nullopt},
        {"Persian exponent", iran, "۱×۱۰^\u200e\u2212۰۴", 1e-4},
        {"Persian negative", iran, "\u200e\u2212۲٫۵", -2.5},
        {"Persian infinity is no input", iran, "∞", std::nullopt},
        {"Hebrew negative exponent", israel, "1E\u200e-09", 1e-9},
        {"Hebrew negative", israel, "\u200e-0.001", -0.001},
        {"Ukrainian Cyrillic exponent", ukraine, "5Е-05", 5e-5},
        {"Ukrainian NaN is no input", ukraine, "nan", std::nullopt},
        {"Swedish exponent", sweden, "1×10^\u221209", 1e-9},
        {"Swedish exponent beyond the doubles", sweden, "1×10^999", std::nullopt},
        {"Swedish unit after the number", sweden, "1,5 m", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(c.numbers.read(QString::fromUtf8(c.text)), c.expected) << c.name;
    }
}

// Here expected is a plain double: LeadingValue has no way to say none and gives 0 instead, as for
// "abc" and empty text.
struct LeadingCase {
    const char* text;
    double expected;
};

TEST(LeadingValue, ReadsTheLeadingNumberWhateverTheLocale) {
    // Reading stops at the first character that does not fit: "1,234.5" gives 1 and "&O19" gives
    // 1, since 9 is no octal digit. Blanks, tabs and line breaks inside the number are skipped, so
    // "1 2" is 12. D works as an exponent letter, and &H1F is 16 + 15 = 31. An exponent beyond the
    // doubles gives 0, not infinity.
    const LeadingCase cases[] = {
        {"12.5 ft", 12.5}, {"1,234.5", 1.0}, {"True", 0.0},    {"2.02", 2.02},     {"", 0.0},
        {"1 2", 12.0},     {"-.5e1", -5.0},  {"1D2", 100.0},   {"1e", 1.0},        {"&H1F", 31.0},
        {"&O17", 15.0},    {"&O19", 1.0},    {"\t3\n.5", 3.5}, {"abc", 0.0},       {"+7", 7.0},
        {"1E999", 0.0},    {"-1e999", 0.0},  {"1E-999", 0.0},  {"45.079", 45.079},
    };
    // The C library's numbers as a German desktop sets them (a window's
    // QApplication calls setlocale(LC_ALL, "")): a project file's checksum
    // must not read "45.079" as 45 there.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // When setlocale fails it returns null and leaves the locale as it was, so leaving the test
    // here needs no restoring.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "de_DE.UTF-8 is not generated (scripts/setup.sh --tests generates it)";
    // EXPECT is used from here on because an ASSERT would return before the last line restores the
    // locale.
    for (const LeadingCase& c : cases) {
        EXPECT_EQ(LeadingValue(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
    }
    // LeadingNumber separates what LeadingValue merges: too small gives 0, too large gives an
    // empty optional, while LeadingValue gives 0 for both.
    EXPECT_EQ(LeadingNumber(QStringLiteral("2.5 ft")), 2.5);
    EXPECT_EQ(LeadingNumber(QStringLiteral("1e-999")), 0.0) << "below the doubles: zero";
    EXPECT_EQ(LeadingNumber(QStringLiteral("-1e999")), std::nullopt) << "beyond them: none";
    // The locale belongs to the whole process, so tests that run later would otherwise see the
    // German decimal comma. The old name was copied into a std::string because a later setlocale
    // call may overwrite the returned text.
    std::setlocale(LC_NUMERIC, before.c_str());
}

// One range case. Each Bound carries its limit and whether the limit itself is allowed: Above and
// Below exclude it, AtLeast and AtMost include it, NoBound sets none.
struct RangeCase {
    const char* name;
    const char* text;
    Bound min;
    Bound max;
    bool expected;
};

TEST(RangeCheck, EmptyAndNonNumbersFailLikeOutOfRange) {
    // Empty text fails even with no bound on either side, so passing requires a readable number
    // first. The rows with 0 and 1 sit exactly on a limit, where inclusive and exclusive bounds
    // differ.
    const RangeCase cases[] = {
        {"empty text", "", NoBound(), NoBound(), false},
        {"not a number within (0, 1)", "abc", Above(0), Below(1), false},
        {"zero with inclusive minimum", "0", AtLeast(0), NoBound(), true},
        {"zero with exclusive minimum", "0", Above(0), NoBound(), false},
        {"one with exclusive maximum", "1", NoBound(), Below(1), false},
        {"one with inclusive maximum", "1", NoBound(), AtMost(1), true},
        {"inside the range", "0.013", Above(0), Below(1), true},
        {"negative side slope", "-1", AtLeast(0), NoBound(), false},
        {"grouped number", "1,000", Above(0), NoBound(), true},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(RangeCheck(kEnglishUS, QString::fromUtf8(c.text), c.min, c.max), c.expected)
            << c.name;
    }
}

// The power of ten a significant-digit text starts from is the quotient of
// two logarithms, floored; the table of powers must give the same integer
// everywhere, most of all beside the powers themselves, where the quotient
// of an exact power can fall just below it.
TEST(DecimalExponent, IsTheFlooredQuotientOfLogarithmsBesideEveryPower) {
    // The reference formula. floor is needed below 1: for 0.05 the quotient is about -1.3 and must
    // give -2, while a bare cast would cut it to -1. For 1000 the quotient falls just under 3 and
    // gives 2, which the table has to reproduce.
    auto byLogarithms = [](double ax) {
        return static_cast<int>(std::floor(std::log(ax) / std::log(10.0)));
    };
    for (int e = -40; e <= 40; ++e) {
        const double p = std::pow(10.0, e);
        // The power as a typed "1e-3" reads, which a table's slope may be.
        const std::string typed = "1e" + std::to_string(e);
        double read = 0.0;
        std::from_chars(typed.data(), typed.data() + typed.size(), read);
        // std::pow and parsing may give doubles that differ in the last bit, so both are starting
        // points.
        std::vector<double> near = {p, read};
        double up = p;
        double down = p;
        // Takes eight doubles in a row on each side of the power. Stepping down aims at 0.0, which
        // keeps the numbers positive so that their logarithm exists.
        for (int i = 0; i < 8; ++i) {
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
            near.push_back(up);
            near.push_back(down);
        }
        // Widens the search from tiny relative distances to 6 times and half the power. The lower
        // side divides r by ten because 1 - 5 would be negative, whereas 1 - 0.5 is not.
        for (const double r : {1e-13, 1e-12, 1e-11, 1e-9, 0.5, 2.0, 5.0}) {
            near.push_back(p * (1.0 + r));
            near.push_back(p * (1.0 - r / 10.0));
        }
        for (const double x : near) {
            ASSERT_EQ(kEnglishUS.decimalExponent(x), byLogarithms(x)) << "x " << x;
        }
    }
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-320.0, 308.0);
    for (int i = 0; i < 100000; ++i) {
        const double x = std::pow(10.0, exponent(random));
        // Zero and infinity have no finite logarithm, and casting such a quotient to int would be
        // undefined, so they are kept out of the formula.
        if (x > 0.0 && std::isfinite(x)) {
            ASSERT_EQ(kEnglishUS.decimalExponent(x), byLogarithms(x)) << "x " << x;
        }
    }
}

TEST(LeadingZero, PutsZeroBeforeALeadingDecimalSymbol) {
    // A zero is added only when the decimal symbol comes first and more follows it. A sign in
    // front or a symbol alone leaves the text as it is, and the symbol is the locale's own, the
    // comma for German.
    EXPECT_EQ(LeadingZero(kEnglishUS, QStringLiteral(".013")), QStringLiteral("0.013"));
    EXPECT_EQ(LeadingZero(kEnglishUS, QStringLiteral("-.5")), QStringLiteral("-.5"));
    EXPECT_EQ(LeadingZero(kEnglishUS, QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(LeadingZero(kEnglishUS, QStringLiteral("0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(LeadingZero(kEnglishUS, QStringLiteral(".")), QStringLiteral("."));
    EXPECT_EQ(LeadingZero(kGerman, QStringLiteral(",5")), QStringLiteral("0,5"));
}

}  // namespace
}  // namespace hydrolark

namespace hydrolark {
namespace {

// A thread's copy of the number texts reads and writes every number as the
// one it was made from, the system locale's included.
TEST(NumberTextsDetached, ReadsAndShowsAsTheOriginal) {
    // The list mixes entries that are numbers in one locale and not in another, such as 1,5 and
    // 1.234,5. The comparison is of optionals, so the copy must also refuse what the original
    // refuses.
    const char* const texts[] = {"1.5",  "1,5",   "1,234.5", "1.234,5", "-0.25",        "1e-7",
                                 " 42 ", "12,34", "abc",     "",        "1,234,567.125"};
    const double values[] = {0.0, -1234567.125, 0.000123456, 1e21, 2.5, 999.9995};
    // The system locale differs between machines, so results are compared with the original object
    // and not with fixed texts.
    for (const NumberTexts& original :
         {NumberTexts::System(), NumberTexts(QLocale(QLocale::German, QLocale::Germany)),
          NumberTexts(QLocale::c())}) {
        const NumberTexts copy = original.detached();
        SCOPED_TRACE(original.locale().name().toStdString());
        for (const char* t : texts) {
            EXPECT_EQ(copy.read(QString::fromUtf8(t)), original.read(QString::fromUtf8(t))) << t;
        }
        for (const double x : values) {
            EXPECT_EQ(copy.FormatSig(Value(x), 1.0, 4), original.FormatSig(Value(x), 1.0, 4)) << x;
            EXPECT_EQ(copy.numberText(x, 3), original.numberText(x, 3)) << x;
            EXPECT_EQ(copy.exactText(x), original.exactText(x)) << x;
        }
    }
}

// The plain form: the period and no grouping, by the fast path and by Qt
// alike, and the same after detached().
TEST(NumberTextsPlain, PeriodWithoutGrouping) {
    const NumberTexts plain = NumberTexts::Plain();
    // 0.125 is an exact tie at two decimals and numberText shows 0.13, away from zero, while
    // FormatSig above rounds the tie 2.5 to the even 2. 1e21 is past the range of a 64-bit integer
    // and must still come out with all its digits.
    const struct {
        double x;
        int decimals;
        const char* text;
    } fixed[] = {
        {1234567.891, 3, "1234567.891"},
        {-98765.4321, 1, "-98765.4"},
        {1000.0, 0, "1000"},
        {0.125, 2, "0.13"},
        {1e21, 2, "1000000000000000000000.00"},
    };
    // The same expectations run on the plain object and on its detached copy, so losing the
    // no-grouping setting while copying would show up as a comma in the text.
    for (const NumberTexts& numbers : {plain, plain.detached()}) {
        for (const auto& c : fixed) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(numbers.numberText(c.x, c.decimals), QString::fromLatin1(c.text));
            std::string appended;
            numbers.appendNumberText(appended, c.x, c.decimals);
            EXPECT_EQ(appended, c.text);
        }
        // Rounding to hundreds works as in the regional form, 12345.6 to 12300, but without the
        // separator.
        EXPECT_EQ(numbers.FormatSig(Value(12345.6), 1.0, 3), QStringLiteral("12300"));
        std::string sig;
        numbers.appendSig(sig, Value(12345.6), 1.0, 3);
        EXPECT_EQ(sig, "12300");
        EXPECT_EQ(numbers.FormatDec(Value(-4321.5), 1.0, 2), QStringLiteral("-4321.50"));
        EXPECT_EQ(numbers.exactText(-1234567.125), QStringLiteral("-1234567.125"));
        EXPECT_EQ(numbers.read(QStringLiteral("1234.5")), 1234.5);
    }
    // The regional texts keep their grouping.
    EXPECT_EQ(kEnglishUS.numberText(1234567.891, 3), QStringLiteral("1,234,567.891"));
}

}  // namespace
}  // namespace hydrolark

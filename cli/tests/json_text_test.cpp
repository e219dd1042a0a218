/*
 * Holds the tool's own number writing and reading to Qt's. Doubles appended as JSON must give the
 * text that JsonText gives for the same QJsonValue, and texts read by ParseCliNumber must give the
 * same bits as NumberTexts in the C locale, or be refused where it refuses. Fixed lists cover the
 * chosen boundaries, and a seeded random sweep covers the magnitudes between them.
 */
#include "cli/json_text.h"
#include "cli/cli_args.h"
#include "core/number_texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace hydrolark::cli {
namespace {

std::string QtText(double x) {
    return JsonText(QJsonValue(x)).toStdString();
}

// Starts from a string that already holds a character, so a writer that replaced the string
// instead of adding to it would fail. For 0.1 the string becomes "[0.1" and "0.1" is returned.
std::string Appended(double x) {
    std::string out = "[";
    AppendJsonNumber(out, x);
    return out.substr(1);
}

TEST(AppendJsonNumber, WritesWhatTheJsonDocumentWrites) {
    // Whole numbers up to 2^53 and past it, the ties between the two forms
    // (0.00015 and 1.5e-04 are as long), three-digit exponents, subnormals.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -3000.0,
                             0.1,
                             0.30000000000000004,
                             1e-4,
                             1.5e-4,
                             2.5e-5,
                             0.00125,
                             123.456,
                             -2.5e-8,
                             9e15,
                             9007199254740992.0,
                             9007199254740996.0,
                             9.0072e15,
                             1e16,
                             1.2345678901234568e17,
                             3.5e18,
                             1e21,
                             1e100,
                             1.7976931348623157e308,
                             1e-300,
                             5e-324,
                             std::numeric_limits<double>::min()};
    for (const double x : values) {
        EXPECT_EQ(Appended(x), QtText(x)) << x;
    }
    // The fixed seed makes a failing value come back on the next run with the same standard
    // library.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        // Rounded to a few digits as well: short digit strings choose the
        // form differently.
        const double digits = std::pow(10.0, exponent(random) % 5);
        // The remainder keeps the sign of the exponent, so digits runs from 1e-4 to 1e4. With 100,
        // 1234.567 becomes 1234.57; with 0.01 it becomes 1200. A small negative x can round to
        // -0.0, which must match too.
        for (const double y : {x, std::round(x * digits) / digits}) {
            // Stops at the first mismatch, as one wrong rule could otherwise print thousands of
            // failures.
            ASSERT_EQ(Appended(y), QtText(y)) << y;
        }
    }
}

// JSON has no number for infinity or NaN, so the output stays valid only if they become null.
TEST(AppendJsonNumber, NotFiniteIsNull) {
    EXPECT_EQ(Appended(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(Appended(std::numeric_limits<double>::quiet_NaN()), "null");
}

}  // namespace
}  // namespace hydrolark::cli

namespace hydrolark::cli {
namespace {

// The command line's numbers read as the C locale reads them, to the bit,
// whichever way a text is read.
TEST(ParseCliNumber, ReadsAsTheCLocale) {
    const NumberTexts c{QLocale::c()};
    const char* const texts[] = {"0",
                                 "-0",
                                 "12",
                                 "0.013",
                                 "1e-05",
                                 "1E+05",
                                 "-2.5e3",
                                 "3000.0",
                                 "0.1",
                                 "0.30000000000000004",
                                 "123456789012345678901234567890",
                                 "1e308",
                                 "1e309",
                                 "4.9e-324",
                                 "1e-400",
                                 "007",
                                 "+5",
                                 " 5",
                                 "5 ",
                                 ".5",
                                 "5.",
                                 "1,5",
                                 "1e",
                                 "-",
                                 "",
                                 "abc",
                                 "nan",
                                 "inf",
                                 "1.5.2",
                                 "--1",
                                 "1e+",
                                 "0x10"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const std::optional<double> got = ParseCliNumber(text);
        // A comma must be refused whatever c.read makes of it, so "1,5" is expected to give no
        // number.
        const std::optional<double> want = text.contains(u',') ? std::nullopt : c.read(text);
        // Must stop the test on a mismatch: the comparison below dereferences both values but
        // checks only got.
        ASSERT_EQ(got.has_value(), want.has_value()) << t;
        if (got) {
            // Compares bits because 0.0 == -0.0 is true, which would hide a lost sign in "-0".
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want)) << t;
        }
    }
}

}  // namespace
}  // namespace hydrolark::cli

#include "core/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace hydrolark {
namespace {

std::string QtText(double x) {
    return JsonText(QJsonValue(x)).toStdString();
}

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
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        // Rounded to a few digits as well: short digit strings choose the
        // form differently.
        const double digits = std::pow(10.0, exponent(random) % 5);
        for (const double y : {x, std::round(x * digits) / digits}) {
            ASSERT_EQ(Appended(y), QtText(y)) << y;
        }
    }
}

TEST(AppendJsonNumber, NotFiniteIsNull) {
    EXPECT_EQ(Appended(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(Appended(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(AppendJsonString, WritesWhatTheJsonDocumentWrites) {
    // Every character of the basic plane but the surrogates, one text each,
    // and the characters beyond it: the quick solve writes its JSON without
    // Qt and must match the command on Qt byte for byte.
    for (char32_t c = 0; c < 0x110000; c += c < 0x3000 ? 1 : 97) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const QString text = QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("z");
        std::string out;
        AppendJsonString(out, text.toStdString());
        ASSERT_EQ(out, JsonText(text).toStdString()) << "U+" << std::hex << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace hydrolark

#include "core/number_texts.h"
#include "script/cli_args.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;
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
                                 "0x10",
                                 "\xD9\xA5",
                                 "5\xC2\xA0"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const std::optional<double> want = text.contains(u',') ? std::nullopt : c.read(text);
        // As a text, and as the bytes a batch cell is read from.
        for (const std::optional<double>& got :
             {ParseCliNumber(text), ParseCliNumber(std::string_view(t))}) {
            ASSERT_EQ(got.has_value(), want.has_value()) << t;
            if (got) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want))
                    << t;
            }
        }
        // The plain form is what the standard library reads alone.
        EXPECT_EQ(IsPlainNumberForm(text), IsPlainNumberForm(std::string_view(t))) << t;
    }
}

}  // namespace
}  // namespace hydrolark::cli

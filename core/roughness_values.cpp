/*
 * Matches a roughness text to an entry of the fixed table and writes an entry's value back as
 * text.
 */
#include "core/roughness_values.h"

#include "core/leading_value.h"

namespace hydrolark {

int InitialRoughnessIndex(const QString& mann, const NumberTexts& numbers) {
    const std::optional<double> regional = numbers.read(mann);
    const double n = regional ? *regional : LeadingValue(mann);
    int chosen = 0;
    for (std::size_t i = 0; i < kRoughnessValues.size(); ++i) {
        // The comparison is exact: a value of 0.013 finds entry 1, while 0.0131 finds none and
        // leaves the first entry chosen.
        if (kRoughnessValues[i].n == n) {
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

QString RoughnessText(int index, const NumberTexts& numbers) {
    const bool inTable = index >= 0 && index < static_cast<int>(kRoughnessValues.size());
    return numbers.numberText(kRoughnessValues[inTable ? static_cast<std::size_t>(index) : 0].n, 3);
}

}  // namespace hydrolark

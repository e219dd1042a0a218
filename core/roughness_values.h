#pragma once

#include <QString>
#include <array>

#include "core/number_texts.h"

// The roughness picker's typical values of Manning's n, and its choices.
namespace hydrolark {

struct RoughnessValue {
    const char* text;  // the list text: the n, three blanks, the lining
    double n;
};

inline constexpr std::array<RoughnessValue, 8> kRoughnessValues = {{
    {"0.011   Plastic or Welded Steel Surface", 0.011},
    {"0.013   Concrete Channel or Pipe", 0.013},
    {"0.024   Corrugated Metal", 0.024},
    {"0.025   Excavated Gravel Channel", 0.025},
    {"0.030   Natural Stream (Clean)", 0.03},
    {"0.035   Natural Stream (Small Stones)", 0.035},
    {"0.050   Natural Stream (Mountain)", 0.05},
    {"0.100   Natural Stream (Floodway)", 0.1},
}};

// The entry selected when the picker opens for the roughness text `mann`:
// the one whose n equals the text's value exactly, else the first. The text
// is read as the field reads it, by the regional reading ("0,013" in German
// settings), and only when that fails by its leading value.
int InitialRoughnessIndex(const QString& mann, const NumberTexts& numbers);

// The roughness text written for entry `index` ("0.100"), with three
// decimals; an index outside the table gives the first entry's.
QString RoughnessText(int index, const NumberTexts& numbers);

}  // namespace hydrolark

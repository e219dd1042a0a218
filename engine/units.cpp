#include "engine/units.h"

#include <array>
#include <cstddef>

namespace hydrolark {

namespace {

// Each label starts empty. (Written without braces: clang 14, which builds
// the fuzzers, crashes on `LabelTable table{};`.)
using LabelTable = std::array<std::array<std::string, kQuantityCodes>, 2>;
LabelTable MakeLabelTable() {
    LabelTable table;
    for (const unit_rows::UnitRow& r : unit_rows::kUnitRows) {
        table[kEnglish][static_cast<std::size_t>(r.code)] = r.englishLabel;
        table[kMetric][static_cast<std::size_t>(r.code)] = r.metricLabel;
    }
    return table;
}

}  // namespace

const std::string& UnitLabelOf(int system, int code) {
    static const LabelTable table = MakeLabelTable();
    static const std::string none;
    return unit_rows::KnownCode(code)
               ? table[unit_rows::SystemIndex(system)][static_cast<std::size_t>(code)]
               : none;
}

}  // namespace hydrolark

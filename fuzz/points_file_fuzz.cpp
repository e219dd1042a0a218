// Feeds arbitrary bytes to the command line's points-file reader and checks,
// besides the sanitizers, what the command relies on:
//  - a refused file leaves the project's points as they were, with one
//    line for stderr and the bad-input exit status;
//  - an accepted file gives at most 100 points that pass the section
//    editor's checks, and the calculation over them neither fails nor hangs.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/calculation.h"
#include "core/check_table.h"
#include "script/points_file.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;
namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& bytes) {
    std::fprintf(stderr, "points file fuzz: %s\n--- bytes ---\n%s\n---\n", what, bytes.constData());
    std::abort();
}

void CheckPoints(const QByteArray& bytes, const NumberTexts& numbers) {
    FieldTexts texts;
    texts.IrregCount = 2;
    texts.IrregTable[1] = {QString(), QStringLiteral("0"), QStringLiteral("5"),
                           QStringLiteral("0.03")};
    texts.IrregTable[2] = {QString(), QStringLiteral("9"), QStringLiteral("5"), QString()};
    const FieldTexts before = texts;

    if (const std::optional<Failure> f =
            ParsePoints(bytes, QStringLiteral("points.csv"), numbers, texts)) {
        if (texts.IrregCount != before.IrregCount || texts.IrregTable != before.IrregTable) {
            Fail("a refused file changed the points", bytes);
        }
        if (f->code != kExitBadInput || f->message.isEmpty() || f->message.contains(u'\n')) {
            Fail("a refusal is not one line with the bad-input status", bytes);
        }
        return;
    }
    if (texts.IrregCount < 1 || texts.IrregCount > kMaxEditorPoints) {
        Fail("an accepted file gave a point count outside 1..100", bytes);
    }
    IrregTextTable grid = texts.IrregTable;
    for (int i = texts.IrregCount + 1; i < kIrregRows; ++i) {
        grid[i] = {};
    }
    if (CheckTable(grid, numbers)) {
        Fail("accepted points fail the section editor's checks", bytes);
    }

    // The section solved for flow at the middle of its elevations.
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    for (int i = 1; i <= texts.IrregCount; ++i) {
        if (const std::optional<double> z = numbers.read(texts.IrregTable[i][2])) {
            low = std::min(low, *z);
            high = std::max(high, *z);
        }
    }
    ChannelState state;
    state.ChanType = ChannelType::Irregular;
    state.SolveForFlow = true;
    texts.tbSlope = numbers.exactText(0.001);
    texts.tbDepth = numbers.exactText(low + (high - low) / 2.0);
    const ShownResults shown = ValidateAndSolve(texts, state, numbers);
    if (shown.outcome == ShownResults::Outcome::Solved && !texts.tbFlow.isEmpty() &&
        texts.tbFlow != QStringLiteral("Overflow") && !numbers.isNumeric(texts.tbFlow)) {
        Fail("a solved flow shows as no number", bytes);
    }
}

}  // namespace
}  // namespace hydrolark::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrolark;
    static const NumberTexts german(QLocale(QLocale::German, QLocale::Germany));
    static const NumberTexts english(QLocale(QLocale::English, QLocale::UnitedStates));
    // The reader refuses more than this unread; the parser never sees it.
    if (size > static_cast<std::size_t>(cli::kMaxPointsBytes)) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cli::CheckPoints(bytes, size % 2 == 0 ? german : english);
    return 0;
}

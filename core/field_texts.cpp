#include "core/field_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hydrolark {

namespace {

// How far a unit switch may move an input by rounding it to its unit's
// decimals, as a part of the value: 6 in is "152" mm (0.26 % off) and comes
// back as "6.0".
constexpr double kConvertedTolerance = 0.005;
// The significant digits of an input those decimals would move further
// (0.0012 m^3/s would be "0.0" cfs); they keep it within the same half
// percent.
constexpr int kConvertedDigits = 3;

// A converted input with the decimals of its unit where their text is
// within half a percent of the converted value, and to three significant
// digits where it would be further off, so no input is rounded away.
QString ConvertedText(const NumberTexts& numbers, double y, int decimals) {
    const QString text = numbers.FormatDec(Value(y), 1.0, decimals);
    const std::optional<double> shown = numbers.read(text);
    if (y == 0.0 || (shown && std::fabs(*shown - y) <= kConvertedTolerance * std::fabs(y))) {
        return text;
    }
    return numbers.FormatSig(Value(y), 1.0, kConvertedDigits);
}

}  // namespace

QString& FieldText(FieldTexts& texts, InputField field) {
    switch (field) {
        case InputField::Flow:
            return texts.tbFlow;
        case InputField::Depth:
            return texts.tbDepth;
        case InputField::Mann:
            return texts.tbMann;
        case InputField::Slope:
            return texts.tbSlope;
        case InputField::Diameter:
            return texts.tbDiameter;
        case InputField::BaseWidth:
            return texts.tbBaseWidth;
        case InputField::SSR:
            return texts.tbSSR;
        case InputField::SSL:
            break;
    }
    return texts.tbSSL;
}

const QString& FieldText(const FieldTexts& texts, InputField field) {
    return FieldText(const_cast<FieldTexts&>(texts), field);
}

QString ChannelTypeName(ChannelType type) {
    const std::string_view text = ChannelTypeText(type);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString UnitLabelText(const ChannelState& state, int code) {
    return QString::fromStdString(state.label(code));
}

Inputs ReadInputs(const FieldTexts& texts, const NumberTexts& numbers) {
    Inputs in;
    const auto table = InputTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const QString& text = FieldText(texts, table[i].field);
        in.given[i] = !text.isEmpty();
        in.number[i] = numbers.read(text);
    }
    in.depthRatioPercent = numbers.read(texts.tbDepthRatio);
    in.firstStationGiven = !texts.IrregTable[1][1].isEmpty();
    in.pointCount = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    in.points.resize(static_cast<std::size_t>(in.pointCount));
    auto valueOf = [&numbers](const QString& text) {
        const std::optional<double> x = numbers.read(text);
        return x ? Value(*x) : Value::Blank();
    };
    for (int i = 1; i <= in.pointCount; ++i) {
        const auto& row = texts.IrregTable[static_cast<std::size_t>(i)];
        PointNumbers& p = in.points[static_cast<std::size_t>(i - 1)];
        p.station = valueOf(row[1]);
        p.elevation = valueOf(row[2]);
        // An n that is given but no number (only a damaged project file
        // has one) must not pass for a point without n: NaN makes the
        // solver refuse the section.
        p.n = row[3].isEmpty()
                  ? Value::Blank()
                  : numbers.read(row[3]).value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return in;
}

void InputToGlobal(const FieldTexts& texts, ChannelState& state, const NumberTexts& numbers) {
    TakeInputs(ReadInputs(texts, numbers), state);
}

void ConvertInput(FieldTexts& texts, int newSystem, const NumberTexts& numbers) {
    const bool toMetric = newSystem != kEnglish;
    const int from = toMetric ? kEnglish : kMetric;
    const int to = toMetric ? kMetric : kEnglish;
    struct Rule {
        double multiplier;
        int decimals;
    };
    // The multiplier is the quotient of the two systems' factors, computed
    // here ("1 / 3.28084" to metric); the decimals are those of each unit.
    auto rule = [&](int code, int metricDecimals, int englishDecimals) {
        return Rule{UnitFactorOf(from, code) / UnitFactorOf(to, code),
                    toMetric ? metricDecimals : englishDecimals};
    };
    const Rule flow = rule(kCodeFlow, 3, 1);
    const Rule length = rule(kCodeLength, 3, 2);
    const Rule diameter = rule(kCodeDiameter, 0, 1);
    auto convert = [&numbers](QString& text, const Rule& rule) {
        if (const std::optional<double> x = numbers.read(text)) {
            text = ConvertedText(numbers, *x * rule.multiplier, rule.decimals);
        }
    };
    convert(texts.tbFlow, flow);
    convert(texts.tbDepth, length);
    convert(texts.tbDiameter, diameter);
    convert(texts.tbBaseWidth, length);
    if (!texts.IrregTable[1][1].isEmpty()) {
        const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
        for (int i = 1; i <= count; ++i) {
            convert(texts.IrregTable[i][1], length);
            convert(texts.IrregTable[i][2], length);
        }
    }
}

void ResetFormTexts(FieldTexts& texts, const ChannelState& state) {
    texts.tbProjName.clear();
    texts.tbFlow.clear();
    texts.tbDepth.clear();
    texts.tbMann.clear();
    texts.tbSlope.clear();
    texts.tbDiameter.clear();
    texts.tbBaseWidth.clear();
    texts.IrregCount = 0;
    // A type that fixes part of its geometry at "0" starts with the rest empty.
    const bool fixesSome = std::ranges::any_of(
        InputTable(), [&](const InputInfo& i) { return IsFixed(state.ChanType, i.field); });
    for (const InputInfo& info : InputTable()) {
        if (IsFixed(state.ChanType, info.field)) {
            FieldText(texts, info.field) = QStringLiteral("0");
        } else if (fixesSome && Shows(state.ChanType, info.field)) {
            FieldText(texts, info.field).clear();
        }
    }
}

}  // namespace hydrolark

namespace hydrolark {

namespace {
void EmptyIfZero(QString& text) {
    if (text == QStringLiteral("0")) {
        text.clear();
    }
}
}  // namespace

void ChangeChannelType(FieldTexts& texts, ChannelState& state, ChannelType type) {
    state.ChanType = type;
    // Only the geometry some type fixes at "0" changes: fixed for this type,
    // or freed again where the type shows it.
    for (const InputInfo& info : InputTable()) {
        if (info.fixed == 0 || !Shows(type, info.field)) {
            continue;
        }
        QString& text = FieldText(texts, info.field);
        if (IsFixed(type, info.field)) {
            text = QStringLiteral("0");
        } else {
            EmptyIfZero(text);
        }
    }
}

}  // namespace hydrolark

namespace hydrolark {

void TidyInputs(FieldTexts& texts, const ChannelState& state, const NumberTexts& numbers) {
    QString* fields[] = {state.SolveForFlow ? &texts.tbDepth : &texts.tbFlow,
                         &texts.tbMann,
                         &texts.tbSlope,
                         &texts.tbDiameter,
                         &texts.tbBaseWidth,
                         &texts.tbSSR,
                         &texts.tbSSL};
    for (QString* field : fields) {
        *field = LeadingZero(numbers, *field);
    }
}

}  // namespace hydrolark

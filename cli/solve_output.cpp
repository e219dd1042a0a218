#include "cli/solve_output.h"

#include "cli/terminal_text.h"
#include "core/json_text.h"
#include "core/more_shown.h"

#include <QStringList>

namespace hydrolark::cli {

namespace {

QJsonValue GivenValue(const QString& text, const NumberTexts& numbers) {
    const std::optional<double> x = numbers.read(text);
    return x ? QJsonValue(*x) : QJsonValue(QJsonValue::Null);
}

}  // namespace

std::vector<SolveResult> SolveResults(const Project& p, const ShownResults& shown,
                                      const NumberTexts& numbers) {
    const ChannelState& s = p.state;
    const bool solved = shown.outcome == ShownResults::Outcome::Solved;
    auto unit = [&s](int code) { return UnitLabelText(s, code); };
    auto computed = [&](const Value& v, int code) {
        return solved ? JsonValueOf(s.displayed(v, code)) : QJsonValue(QJsonValue::Null);
    };
    const QJsonValue flow =
        s.SolveForFlow ? computed(s.Flow, kCodeFlow) : GivenValue(p.texts.tbFlow, numbers);
    const QJsonValue depth =
        s.SolveForFlow ? GivenValue(p.texts.tbDepth, numbers) : computed(s.Depth, kCodeLength);
    const QJsonValue froude = solved ? JsonValueOf(s.Froude) : QJsonValue(QJsonValue::Null);
    return {
        {"flow", QStringLiteral("Flow"), p.texts.tbFlow, unit(kCodeFlow), flow},
        {"depth", DepthCaption(s.ChanType), p.texts.tbDepth, unit(kCodeLength), depth},
        {"area", QStringLiteral("Flow Area"), shown.tbArea, unit(kCodeArea),
         computed(s.Area, kCodeArea)},
        {"wetted_perimeter", QStringLiteral("Wetted Perimeter"), shown.tbWP, unit(kCodeLength),
         computed(s.WP, kCodeLength)},
        {"hydraulic_radius", QStringLiteral("Hydraulic Radius"), shown.tbHRad, unit(kCodeLength),
         computed(s.HRad, kCodeLength)},
        {"top_width", QStringLiteral("Top Width"), shown.tbTopW, unit(kCodeLength),
         computed(s.TopW, kCodeLength)},
        {"velocity", QStringLiteral("Velocity"), shown.tbVelocity, unit(kCodeVelocity),
         computed(s.Velocity, kCodeVelocity)},
        {"velocity_head", QStringLiteral("Velocity Head"), shown.tbVelHead, unit(kCodeLength),
         computed(s.VelHead, kCodeLength)},
        {"froude", QStringLiteral("Froude No."), shown.tbFroude, QString(), froude},
        {"critical_depth", CritDepthCaption(s.ChanType), shown.tbCritD, unit(kCodeLength),
         computed(s.CritD, kCodeLength)},
        {"critical_slope", QStringLiteral("Critical Slope"), shown.tbCritS, unit(kCodeSlope),
         computed(s.CritS, kCodeSlope)},
    };
}

QByteArray SolveJsonLine(const Project& project, const ShownResults& shown,
                         const NumberTexts& numbers) {
    QByteArray out;
    for (const auto& [key, value] : JsonHeadMembers(project.state)) {
        out += '"' + QByteArray(key) + "\":" + value + ',';
    }
    out += "\"results\":{";
    const std::vector<SolveResult> rows = SolveResults(project, shown, numbers);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SolveResult& r = rows[i];
        out += (i > 0 ? ",\"" : "\"") + QByteArray(r.key) + "\":{\"value\":" + JsonText(r.value) +
               ",\"text\":" + JsonText(r.text) + ",\"unit\":" + JsonText(r.unit) + "}";
    }
    out += '}';
    return out;
}

QByteArray SolveJson(const Project& project, const ShownResults& shown,
                     const NumberTexts& numbers) {
    QByteArray out = "{\n";
    out += "  \"format\": " + JsonText(QString::fromLatin1(kSolveJsonFormat)) + ",\n";
    for (const auto& [key, value] : JsonHeadMembers(project.state)) {
        out += "  \"" + QByteArray(key) + "\": " + value + ",\n";
    }
    out += "  \"results\": {\n";
    const std::vector<SolveResult> rows = SolveResults(project, shown, numbers);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SolveResult& r = rows[i];
        out += "    \"" + QByteArray(r.key) + "\": {\"value\": " + JsonText(r.value) +
               ", \"text\": " + JsonText(r.text) + ", \"unit\": " + JsonText(r.unit) + "}" +
               (i + 1 < rows.size() ? ",\n" : "\n");
    }
    // The more results: always all of them, a row that is blank or does
    // not belong to the channel type with a null value and no text.
    out += "  },\n  \"more\": {\n";
    const MoreShown more = ShowMoreResults(project.state, shown, numbers);
    for (std::size_t i = 0; i < more.rows.size(); ++i) {
        const MoreShownRow& r = more.rows[i];
        out += "    \"" + QByteArray(r.key) + "\": {\"value\": " +
               JsonText(r.value.isNumeric() ? QJsonValue(r.value.number())
                                            : QJsonValue(QJsonValue::Null)) +
               ", \"text\": " + JsonText(r.text) + ", \"unit\": " + JsonText(r.unit) + "}" +
               (i + 1 < more.rows.size() ? ",\n" : "\n");
    }
    out += "  }\n}\n";
    return out;
}

namespace {

struct Line {
    QString label;
    QString text;
    QString unit;
};

// The lines of a block, aligned, every text fit for a terminal: a project
// name or field text from a file must not steer it.
QString Block(std::vector<Line> lines) {
    for (Line& l : lines) {
        l.label = TerminalText(l.label);
        l.text = TerminalText(l.text);
        l.unit = TerminalText(l.unit);
    }
    qsizetype labelWidth = 0;
    qsizetype textWidth = 0;
    for (const Line& l : lines) {
        labelWidth = std::max(labelWidth, l.label.size());
        textWidth = std::max(textWidth, l.text.size());
    }
    QString out;
    for (const Line& l : lines) {
        QString line = QStringLiteral("  ") + l.label.leftJustified(labelWidth + 2) +
                       l.text.rightJustified(textWidth);
        // A blank or "Overflow" answer has no unit to show.
        if (!l.unit.isEmpty() && !l.text.isEmpty() && l.text != QStringLiteral("Overflow")) {
            line += QStringLiteral(" ") + l.unit;
        }
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
        out += line + u'\n';
    }
    return out;
}

}  // namespace

QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore) {
    const ChannelState& s = project.state;
    const FieldTexts& t = project.texts;
    auto unit = [&s](int code) { return UnitLabelText(s, code); };

    QString out = ChannelTypeName(s.ChanType) + QStringLiteral(", solving for ") +
                  (s.SolveForFlow ? QStringLiteral("flow") : QStringLiteral("depth")) +
                  QStringLiteral(", ") +
                  (s.UnitsEorM == kEnglish ? QStringLiteral("English") : QStringLiteral("Metric")) +
                  QStringLiteral(" units\n");
    if (!t.tbProjName.isEmpty()) {
        out = TerminalText(t.tbProjName) + u'\n' + out;
    }

    std::vector<Line> inputs;
    inputs.push_back({QStringLiteral("Slope"), t.tbSlope, unit(kCodeSlope)});
    switch (s.ChanType) {
        case ChannelType::Circular:
            inputs.push_back({QStringLiteral("Manning's n"), t.tbMann, QString()});
            inputs.push_back({QStringLiteral("Diameter"), t.tbDiameter, unit(kCodeDiameter)});
            break;
        case ChannelType::Irregular:
            inputs.push_back({QStringLiteral("Points"), QString::number(t.IrregCount), QString()});
            break;
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
        case ChannelType::Triangular:
            inputs.push_back({QStringLiteral("Manning's n"), t.tbMann, QString()});
            inputs.push_back({QStringLiteral("Base Width"), t.tbBaseWidth, unit(kCodeLength)});
            inputs.push_back({QStringLiteral("Side Slope Lt. (H:1)"), t.tbSSL, QString()});
            inputs.push_back({QStringLiteral("Side Slope Rt.(H:1)"), t.tbSSR, QString()});
            break;
    }
    std::vector<Line> results;
    for (const SolveResult& r : SolveResults(project, shown, numbers)) {
        results.push_back({r.label, r.text, r.unit});
    }
    out +=
        QStringLiteral("Inputs\n") + Block(inputs) + QStringLiteral("Results\n") + Block(results);
    if (withMore) {
        std::vector<Line> more;
        for (const MoreShownRow& r : ShowMoreResults(s, shown, numbers).rows) {
            if (r.applies) {
                more.push_back({r.caption, r.text, r.unit});
            }
        }
        out += QStringLiteral("More Results\n") + Block(more);
    }
    return out;
}

}  // namespace hydrolark::cli

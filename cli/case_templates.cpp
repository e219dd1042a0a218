#include "cli/case_templates.h"

#include "cli/points_file.h"

namespace hydrolark::cli {

namespace {

// The columns that make a case's project before its numbers: every case
// with the same ones shares that project, built once.
constexpr int kProjectColumns[] = {kCaseProject,   kCaseChannel,   kCaseSolveFor, kCaseUnits,
                                   kCaseSigDigits, kCaseDecDigits, kCasePoints};

}  // namespace

bool SameProject(const CaseCells& a, const CaseCells& b) {
    for (const int c : kProjectColumns) {
        // Texts kept from row to row are one and the same.
        if (!a[c].isSharedWith(b[c]) && a[c] != b[c]) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const CaseTemplate> CaseTemplates::of(const CaseCells& row) {
    QString key;
    for (const int c : kProjectColumns) {
        key += row[c];
        key += QChar(0x1f);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = templates_.find(key); it != templates_.end()) {
        return it->second;
    }
    // Cases that differ in all of these are rare; should they come,
    // the projects are made again rather than kept without end.
    if (templates_.size() >= kMaxTemplates) {
        templates_.clear();
    }
    auto made = std::make_shared<CaseTemplate>(build(row));
    templates_.emplace(key, made);
    return made;
}

CaseTemplate CaseTemplates::build(const CaseCells& row) {
    CaseTemplate t;
    t.id = ++lastId_;
    Args args;
    for (const int c : {kCaseChannel, kCaseSolveFor, kCaseUnits, kCaseSigDigits, kCaseDecDigits}) {
        if (row.given(c)) {
            args.options.emplace(CaseOptionName(c), row[c]);
        }
    }
    Project project(numbers_);
    const QString path = row[kCaseProject];
    if (!path.isEmpty()) {
        t.before = OpenProjectFile(path, project);
    }
    ProjectChoices choices;
    if (!t.before) {
        t.before = ReadProjectChoices(args, project.state, choices);
    }
    if (t.before) {
        return t;
    }
    ApplyProjectChoices(choices, !path.isEmpty(), project.document);
    if (row.given(kCasePoints)) {
        const PointsSource& source = points(row[kCasePoints]);
        t.points = source.failure
                       ? source.failure
                       : ParsePoints(source.bytes, row[kCasePoints], numbers_, project.texts);
    }
    t.texts = project.texts;
    t.state = project.state;
    t.byNumbers = NumberCaseTemplate(project, numbers_);
    return t;
}

const PointsSource& CaseTemplates::points(const QString& name) {
    if (auto it = points_.find(name); it != points_.end()) {
        return it->second;
    }
    if (pointsBytes_ > kMaxPointsKept) {
        points_.clear();
        pointsBytes_ = 0;
    }
    PointsSource source;
    if (name == QLatin1String(kStandardInput) && casesOnStandardInput_) {
        source.failure =
            Failure{kExitBadInput, QStringLiteral("--points: standard input holds the cases")};
    } else {
        source.failure = ReadPointsSource(name, source.bytes);
    }
    pointsBytes_ += source.bytes.size();
    return points_.emplace(name, std::move(source)).first->second;
}

}  // namespace hydrolark::cli

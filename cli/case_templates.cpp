/*
 * Gives each batch case the project it starts from, built from its non-numeric columns and kept
 * for later cases with the same ones. of() turns those columns into a key and, on a miss, build()
 * opens the project file, applies the options and loads the points. One mutex, taken in of(),
 * covers the templates, the points files and the refusal; the private methods rely on it being
 * held and do not lock. A case that names the output file leaves a refusal that refusal() hands to
 * the batch.
 */
#include "cli/case_templates.h"

#include <sys/stat.h>

#include "core/file_access.h"
#include "script/points_file.h"
#include "script/standard_streams.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

namespace {

// The columns that make a case's project before its numbers: every case
// with the same ones shares that project, built once.
constexpr int kProjectColumns[] = {kCaseProject,   kCaseChannel,   kCaseSolveFor, kCaseUnits,
                                   kCaseSigDigits, kCaseDecDigits, kCasePoints,   kCaseDepthRatio};

// Any failed call gives nothing, not just a missing file, and the struct's fields are then left
// unread.
std::optional<FileId> IdOf(int result, const struct stat& info) {
    if (result != 0) {
        return std::nullopt;
    }
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileId> FileIdOf(const QString& path) {
    struct stat info {};
    // The struct goes in by reference, so it is read only after stat has filled it, whichever
    // argument is evaluated first.
    return IdOf(::stat(PathBytes(path).constData(), &info), info);
}

std::optional<FileId> FileIdOf(int fd) {
    struct stat info {};
    return IdOf(::fstat(fd, &info), info);
}

// Compares texts, not values: "3" and "03" count as different projects. True means of() would form
// the same key for both rows.
bool SameProject(const CaseCells& a, const CaseCells& b) {
    for (const int c : kProjectColumns) {
        // Plain cells are their bytes; cells not given are alike.
        if (a.isPlain(c) && b.isPlain(c)) {
            if (a.bytes(c) != b.bytes(c)) {
                return false;
            }
            continue;
        }
        // Reached when at least one cell is not plain, so an empty plain cell still matches an
        // empty one that is not.
        if (!a.given(c) && !b.given(c)) {
            continue;
        }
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
        // The separator keeps neighbouring cells apart: "ab" then nothing must not give the same
        // key as "a" then "b".
        key += QChar(0x1f);
    }
    // Held through the build, so a second thread wanting the same project waits and then finds it
    // instead of building it again.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = templates_.find(key); it != templates_.end()) {
        return it->second;
    }
    // Cases that differ in all of these are rare; should they come,
    // the projects are made again rather than kept without end.
    if (templates_.size() >= kMaxTemplates) {
        // Threads still holding a template keep it alive through their shared pointer.
        templates_.clear();
    }
    auto made = std::make_shared<CaseTemplate>(build(row));
    templates_.emplace(key, made);
    return made;
}

CaseTemplate CaseTemplates::build(const CaseCells& row) {
    CaseTemplate t;
    // Counts on when the templates are cleared, so a rebuilt project gets a new id; the first is
    // 1.
    t.id = ++lastId_;
    Args args;
    for (const int c : {kCaseChannel, kCaseSolveFor, kCaseUnits, kCaseSigDigits, kCaseDecDigits,
                        kCaseDepthRatio}) {
        if (row.given(c)) {
            args.options.emplace(CaseOptionName(c), row[c]);
        }
    }
    Project project(numbers_);
    const QString path = row[kCaseProject];
    if (!path.isEmpty()) {
        if (isOutput(path, "project", row.line)) {
            t.before = refusal_;
            return t;
        }
        t.before = OpenProjectFile(path, project);
    }
    ProjectChoices choices;
    if (!t.before) {
        t.before = ReadProjectChoices(args, project.state, choices);
    }
    if (t.before) {
        // Texts, state and byNumbers are still at their defaults here, so `before` must be checked
        // ahead of them.
        return t;
    }
    ApplyProjectChoices(choices, !path.isEmpty(), project.document);
    t.before = ApplyDesignChoices(args, choices, numbers_, project);
    if (t.before) {
        return t;
    }
    if (row.given(kCasePoints)) {
        const PointsSource& source = points(row[kCasePoints], row.line);
        // Points are parsed into a copy, so a file that fails to parse leaves the project's own
        // section untouched.
        FieldTexts texts = project.texts;
        t.points = source.failure ? source.failure
                                  : ParsePoints(source.bytes, row[kCasePoints], numbers_, texts);
        if (!t.points) {
            project.document.setSection(texts.IrregTable, texts.IrregCount);
        }
    }
    t.texts = project.texts;
    t.state = project.state;
    t.byNumbers = NumberCaseTemplate(project, numbers_);
    return t;
}

// The reference holds until a later call clears the map, so use it before asking for another file.
const PointsSource& CaseTemplates::points(const QString& name, qint64 line) {
    if (auto it = points_.find(name); it != points_.end()) {
        return it->second;
    }
    // Files that do not read keep no bytes, but each is an entry: many
    // names are forgotten as many bytes are.
    if (pointsBytes_ > kMaxPointsKept || points_.size() >= kMaxPointsFiles) {
        points_.clear();
        pointsBytes_ = 0;
    }
    PointsSource source;
    if (IsStandardStream(name)) {
        if (sources_.standardInputTaken.isEmpty()) {
            source.failure = ReadPointsSource(name, source.bytes);
        } else {
            source.failure =
                Failure{kExitBadInput, QStringLiteral("--points: ") + sources_.standardInputTaken};
        }
    } else if (isOutput(name, "points", line)) {
        source.failure = refusal_;
    } else {
        source.failure = ReadPointsFile(name, source.bytes);
    }
    // Must come before the move below, which may empty the bytes. The limit is tested before a
    // file is read, so the total can pass it by that last file.
    pointsBytes_ += source.bytes.size();
    return points_.emplace(name, std::move(source)).first->second;
}

bool CaseTemplates::isOutput(const QString& path, const char* what, qint64 line) {
    // Compares device and inode, so a link or another spelling of the output's path is caught too.
    // A path that cannot be looked up has no id and is not the output.
    if (!sources_.output || FileIdOf(path) != sources_.output) {
        return false;
    }
    if (!refusal_) {
        // Only the first refusal is kept. The last two texts go in with one call, so a path such
        // as "a%2.hyk" is not itself filled in.
        refusal_ = Failure{kExitBadInput, QStringLiteral("line %1 reads the output as its %2 file "
                                                         "(\"%3\"); the output was not written")
                                              .arg(line)
                                              .arg(QLatin1String(what), path)};
    }
    return true;
}

std::optional<Failure> CaseTemplates::refusal() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return refusal_;
}

std::size_t CaseTemplates::pointsKept() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return points_.size();
}

}  // namespace hydrolark::cli

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "cli/case_reader.h"
#include "script/number_case.h"
#include "script/project_options.h"

// The projects of a batch's cases before their numbers: built once for the
// columns that make them, shared by the threads that solve the cases.
namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

// Whether two cases have the same columns that make a project.
bool SameProject(const CaseCells& a, const CaseCells& b);

struct CaseTemplate {
    std::uint64_t id = 0;
    // A file that does not open or a choice that is off: reported before
    // the numbers are looked at, as "solve" does.
    std::optional<Failure> before;
    // Points that do not load: reported after the numbers.
    std::optional<Failure> points;
    FieldTexts texts;
    ChannelState state;
    // The same project for the cases that go by their numbers alone.
    NumberCaseTemplate byNumbers;
};

// The points files, each read once.
struct PointsSource {
    QByteArray bytes;
    std::optional<Failure> failure;
};

// A file as the system knows it, whatever the name it is given by.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// Nothing when there is no such file.
std::optional<FileId> FileIdOf(const QString& path);
std::optional<FileId> FileIdOf(int fd);

// What the cases may not read.
struct CaseSources {
    // Why "-" may not be read as a points file: standard input holds the
    // cases, or is not open (a file opened then would be read as it).
    QString standardInputTaken;
    // The output file, which the batch replaces: no case may read it.
    std::optional<FileId> output;
};

// The projects of the cases, shared by the threads that solve them.
class CaseTemplates {
  public:
    CaseTemplates(const NumberTexts& numbers, CaseSources sources)
        : numbers_(numbers), sources_(std::move(sources)) {}

    std::shared_ptr<const CaseTemplate> of(const CaseCells& row);
    // Why the batch must stop (a case names the output file); nothing while
    // it may go on.
    std::optional<Failure> refusal();
    // The points files kept, for the tests.
    std::size_t pointsKept();

    static constexpr std::size_t kMaxPointsFiles = 1024;

  private:
    static constexpr std::size_t kMaxTemplates = 1024;
    static constexpr qsizetype kMaxPointsKept = 64 << 20;

    CaseTemplate build(const CaseCells& row);
    const PointsSource& points(const QString& name, qint64 line);
    // True, with the refusal kept, when `path` is the output file.
    bool isOutput(const QString& path, const char* what, qint64 line);

    NumberTexts numbers_;
    CaseSources sources_;
    std::mutex mutex_;
    std::optional<Failure> refusal_;
    std::map<QString, std::shared_ptr<const CaseTemplate>> templates_;
    std::map<QString, PointsSource> points_;
    qsizetype pointsBytes_ = 0;
    std::uint64_t lastId_ = 0;
};

}  // namespace hydrolark::cli

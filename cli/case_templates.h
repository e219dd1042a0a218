#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "cli/case_reader.h"
#include "cli/number_case.h"
#include "cli/project_options.h"

// The projects of a batch's cases before their numbers: built once for the
// columns that make them, shared by the threads that solve the cases.
namespace hydrolark::cli {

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

// The projects of the cases, shared by the threads that solve them.
class CaseTemplates {
  public:
    CaseTemplates(const NumberTexts& numbers, bool casesOnStandardInput)
        : numbers_(numbers), casesOnStandardInput_(casesOnStandardInput) {}

    std::shared_ptr<const CaseTemplate> of(const CaseCells& row);

  private:
    static constexpr std::size_t kMaxTemplates = 1024;
    static constexpr qsizetype kMaxPointsKept = 64 << 20;

    CaseTemplate build(const CaseCells& row);
    const PointsSource& points(const QString& name);

    NumberTexts numbers_;
    bool casesOnStandardInput_;
    std::mutex mutex_;
    std::map<QString, std::shared_ptr<const CaseTemplate>> templates_;
    std::map<QString, PointsSource> points_;
    qsizetype pointsBytes_ = 0;
    std::uint64_t lastId_ = 0;
};

}  // namespace hydrolark::cli

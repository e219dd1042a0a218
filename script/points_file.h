#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "script/failure.h"

// The --points file: one point a line, station,elevation[,n], numbers with
// the period as the decimal point; a first line that is not numeric is a
// header.
namespace hydrolark::script {

// A points file holds at most 100 short lines; more than this from any
// source (a file, a pipe, a device, standard input) is no points file.
inline constexpr qint64 kMaxPointsBytes = qint64{1} << 20;

// The name --points gives standard input.
inline constexpr char kStandardInput[] = "-";

// Reads the whole of `source` ("-" for standard input), at most
// kMaxPointsBytes: a file's size is not asked, since pipes and devices
// report none, and more than the limit is refused unread.
std::optional<Failure> ReadPointsSource(const QString& source, QByteArray& bytes);

// ReadPointsSource for a file a batch's case names: a regular file only, so
// that a pipe or a device is refused without waiting on it, as a project
// file is.
std::optional<Failure> ReadPointsFile(const QString& path, QByteArray& bytes);

// Reads the point lines of `bytes` into the point table, as the section
// editor's OK would; `source` names them in messages. On failure `texts`
// is unchanged.
std::optional<Failure> ParsePoints(const QByteArray& bytes, const QString& source,
                                   const NumberTexts& numbers, FieldTexts& texts);

// ReadPointsSource, then ParsePoints.
std::optional<Failure> LoadPoints(const QString& source, const NumberTexts& numbers,
                                  FieldTexts& texts);

}  // namespace hydrolark::script

#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

// The locale-free number scanner behind project-file checksums and the
// strict reading of numbers in project files.
namespace hydrolark {

// The locale-independent reading of a text's leading number: blanks, tabs
// and line feeds are ignored anywhere, then the longest prefix of the form
// [sign] digits [. digits] [E|D [sign] digits] is read, or "&H"/"&O" hex or
// octal digits. Anything else stops the reading; no number at all reads 0.
double LeadingValue(const QString& text);
// The same reading, but nothing for a text that does not begin with a
// number (or whose number is no finite one), where LeadingValue reads 0.
std::optional<double> LeadingNumber(const QString& text);

// The longest leading [sign] digits [. digits] [E|D [sign] digits] of `s` as
// ASCII that strtod and from_chars read (the exponent as "e", no "+" sign);
// an exponent without digits is not part of it. `length` is the number of
// characters it covers. Nothing when `s` does not begin with a number.
std::optional<std::string> ScanNumber(QStringView s, qsizetype& length);

}  // namespace hydrolark

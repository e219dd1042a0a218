#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"
#include "model/number_format.h"

// Showing and reading numbers by the user's regional settings, shared by the
// main window, the section editor, the parametric runs, project files and the
// command line.
namespace hydrolark {

// Showing and reading numbers by one locale's regional rules. The
// application makes one from the system locale and passes it along; tests
// pin their own, so no result depends on the machine's settings.
class NumberTexts final : public NumberWriter {
  public:
    explicit NumberTexts(QLocale locale);
    // The user's regional settings; LANG=C gives period and comma grouping.
    static NumberTexts System();
    // The period and no grouping at all, whatever the user's region: output
    // a program reads ("--plain-numbers" of the command line).
    static NumberTexts Plain();

    const QLocale& locale() const { return locale_; }

    // The same readings and texts from the named locale's own data, where
    // they are the system locale's exactly (otherwise a copy of this): the
    // system locale asks the system again for every number it reads, under
    // a lock every thread shares, which many threads solving cases at once
    // queue on.
    NumberTexts detached() const;

    // The regional number reading: blanks around the number, a sign, digits
    // with correctly placed grouping symbols, a decimal symbol, an exponent.
    // Infinities, NaN and out-of-range numbers are not numbers here. Every
    // text the formatters of this class write reads back, also where the
    // regional signs carry direction marks or the exponent is a word
    // ("١اس؜-٠٤" in Egypt, "۱×۱۰^‎−۰۴" in Iran).
    std::optional<double> read(const QString& text) const;
    bool isNumeric(const QString& text) const { return read(text).has_value(); }

    // The number text form: grouping, regional decimal symbol and negative
    // form, exactly `decimals` digits after the decimal symbol.
    QString numberText(double x, int decimals) const;
    // The shortest text that reads back as the same double, in this locale.
    QString exactText(double x) const;

    // `digits` significant digits of v * m; a non-number passes unchanged
    // ("" for blank, "Overflow"); the Boolean false formats as 0.
    QString FormatSig(const Value& v, double m, int digits) const;
    // v * m with exactly `decimals` decimals; a non-number passes unchanged.
    QString FormatDec(const Value& v, double m, int decimals) const;

    // The same texts appended to `out` as UTF-8, without a QString on the
    // way in the usual locales: a table written as CSV formats 140,000 of
    // them. appendSig and appendDec come with the writer.
    void appendNumberText(std::string& out, double x, int decimals) const override;
    void appendScaledInteger(std::string& out, double y, bool negative, std::uint64_t n,
                             int decimals) const override;

    // The locale's texts assembled from its symbols, where that is exactly
    // what the locale writes (plain digits, groups of three); null otherwise.
    const NumberFormat* plainFormat() const { return assemble_ ? &plain_ : nullptr; }

  private:
    NumberTexts(QLocale locale, bool grouped);

    // QLocale's own reading, which takes most regional texts.
    std::optional<double> readByLocale(const QString& text) const;
    // The reading of the texts QLocale writes but does not take back: the
    // sign and the exponent by this locale's symbols, with or without their
    // direction marks, the digits before the exponent by QLocale.
    std::optional<double> readBySymbols(const QString& text) const;

    // numberText by QLocale, for the locales assembleText does not match.
    QString localeText(double x, int decimals) const;

    QLocale locale_;
    bool grouped_ = true;
    QString minus_;
    // The same texts as QLocale gives, built from Qt's locale-free digits and
    // this locale's symbols: QLocale::toString costs several times as much,
    // and a 10,000-row table formats 140,000 cells.
    NumberFormat plain_;
    // For readBySymbols, without direction marks: the signs a number or its
    // exponent may begin with, and what may introduce the exponent.
    std::vector<std::u32string> minusForms_;
    std::vector<std::u32string> plusForms_;
    std::vector<std::u32string> exponentForms_;
    std::u32string decimalSymbol_;
    std::u32string groupSymbol_;
    // The letters of this locale's exponent ("E" in Ukraine is Cyrillic).
    QString exponentLetters_;
    // Whether plain_ matches QLocale for this locale (plain digits,
    // groups of three); checked once on construction.
    bool assemble_ = false;
};

// The text a non-numeric value shows: "" or "Overflow".
QString NonNumberText(const Value& v);

}  // namespace hydrolark

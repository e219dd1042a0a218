#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli_app.h"
#include "core/number_texts.h"

// The command line run in process, as the program's main runs it, with what
// it wrote to each stream: the tests' one way of calling a command.
namespace hydrolark::cli::in_process {

inline const NumberTexts& UsNumbers() {
    static const NumberTexts numbers{QLocale(QLocale::English, QLocale::UnitedStates)};
    return numbers;
}

struct CliRun {
    int code = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
    QJsonObject result(const char* key) const {
        return json()[QStringLiteral("results")].toObject()[QString::fromLatin1(key)].toObject();
    }
};

inline CliRun Cli(const QStringList& words, const NumberTexts& numbers = UsNumbers()) {
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = RunCli(words, out, err, numbers);
    out.flush();
    err.flush();
    return r;
}

// A command line written as one line, its words split at the spaces.
inline QStringList Words(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

}  // namespace hydrolark::cli::in_process

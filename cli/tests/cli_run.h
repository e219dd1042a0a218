#pragma once

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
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

// The real program, under `lang` (LANG and LC_ALL) where one is given, its
// standard output a pipe or (`stdoutFile`) a file.
inline CliRun Process(const QStringList& words, const QString& lang = QStringLiteral("C.UTF-8"),
                      const QString& stdoutFile = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!lang.isEmpty()) {
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("LC_ALL"), lang);
    }
    p.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty()) {
        p.setStandardOutputFile(stdoutFile);
    }
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    CliRun r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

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

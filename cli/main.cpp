#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words.append(QString::fromLocal8Bit(argv[i]));
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = hydrolark::cli::RunCli(words, out, err, hydrolark::NumberTexts::System());
    out.flush();
    err.flush();
    return code;
}

#include "script/terminal_text.h"

namespace hydrolark::script {

namespace {

bool IsDirectionMark(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F;
}

bool TurnsDirection(char32_t c) {
    return IsDirectionMark(c) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Arabic, Hebrew and Persian number texts put a mark before a sign or digit
// to keep it beside its number; that mark stays, so the number reads back.
bool MarksANumber(const QString& text, qsizetype i) {
    if (!IsDirectionMark(text[i].unicode()) || i + 1 >= text.size()) {
        return false;
    }
    const QChar next = text[i + 1];
    return next == u'-' || next == u'+' || next == QChar(0x2212) ||
           next.category() == QChar::Number_DecimalDigit;
}

}  // namespace

QString TerminalText(const QString& text, bool keepLineFeeds) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            if (QChar::category(code) == QChar::Other_Control) {
                out += u'?';
            } else {
                out += c;
                out += text[i + 1];
            }
            ++i;
            continue;
        }
        if ((c == u'\n' && keepLineFeeds) || MarksANumber(text, i)) {
            out += c;
        } else if (c.isSurrogate() || c.category() == QChar::Other_Control ||
                   TurnsDirection(c.unicode())) {
            out += u'?';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace hydrolark::script

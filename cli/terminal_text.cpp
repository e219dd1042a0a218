/*
 * Replaces characters that could steer a terminal or reorder its text with question marks, and
 * copies the others unchanged.
 */
#include "cli/terminal_text.h"

namespace hydrolark::cli {

namespace {

// These marks are format characters, not controls, so the category check alone would let them
// through.
bool TurnsDirection(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString TerminalText(const QString& text, bool keepLineFeeds) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is judged as one character; a lone surrogate falls through and becomes a
        // question mark.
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
        if (c == u'\n' && keepLineFeeds) {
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

}  // namespace hydrolark::cli

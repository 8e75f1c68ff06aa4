/*
 * Walks inward from both ends past tabs and Unicode space separators; in all-blank text start
 * reaches end and the result is empty.
 */
#include "core/Blanks.h"

namespace vesmor::Blanks {

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace vesmor::Blanks

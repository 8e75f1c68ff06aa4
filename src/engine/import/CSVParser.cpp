#include "import/CSVParser.h"

#include "core/Blanks.h"
#include "core/WorkProgress.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vesmor {

namespace {

// The code point that starts at `at`, or nothing useful (0) at the end or on a broken sequence.
char32_t codePointAt(const QByteArray& text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<uchar>(text[at]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || at + extra >= text.size())
        return 0;
    char32_t point = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        point = (point << 6) | (static_cast<uchar>(text[at + i]) & 0x3F);
    return point;
}

// A character that joins the one before it into one character as the user sees it (a
// combining accent, a joiner, an emoji modifier or tag).
bool extendsCharacter(char32_t c)
{
    if (c < 0x300)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing || c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0xE0020 && c <= 0xE007F);
}

// Whether the ASCII mark at `at` stands alone, not carrying an accent after it.
bool standsAlone(const QByteArray& text, qsizetype at)
{
    const qsizetype next = at + 1;
    return next >= text.size() || static_cast<uchar>(text[next]) < 0x80
        || !extendsCharacter(codePointAt(text, next));
}

constexpr char candidates[] = {',', ';', '\t'};

// How often each candidate separator stands on one line.
struct LineMarks {
    qsizetype counts[3] = {0, 0, 0};

    // The candidate the line holds most of, ties keeping the order of `candidates`.
    int best() const
    {
        int chosen = 0;
        for (int i = 1; i < 3; ++i) {
            if (counts[i] > counts[chosen])
                chosen = i;
        }
        return chosen;
    }
};

// The marks of the line that starts at `from`; `from` moves past its line end.
LineMarks marksOfLine(const QByteArray& text, qsizetype& from)
{
    LineMarks marks;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            break;
        if (c == ',' && standsAlone(text, i))
            ++marks.counts[0];
        else if (c == ';' && standsAlone(text, i))
            ++marks.counts[1];
        else if (c == '\t')
            ++marks.counts[2];
    }
    while (i < text.size() && (text[i] == '\n' || text[i] == '\r'))
        ++i;
    from = i;
    return marks;
}

// The first line chooses. Some banks put a few lines about the account above the table
// ("Account: Checking, 1234"); such a line holds at most one mark, and when it does, the table
// below chooses instead: the first of the next lines that holds two or more of a candidate as
// another of those lines does, a header and a row of one shape.
char chooseSeparator(const QByteArray& text, qsizetype from)
{
    constexpr int linesBelow = 20;
    const LineMarks first = marksOfLine(text, from);
    if (first.counts[first.best()] <= 1) {
        std::vector<LineMarks> below;
        while (from < text.size() && int(below.size()) < linesBelow)
            below.push_back(marksOfLine(text, from));
        for (size_t line = 0; line < below.size(); ++line) {
            const int chosen = below[line].best();
            const qsizetype count = below[line].counts[chosen];
            if (count < 2)
                continue;
            for (size_t other = 0; other < below.size(); ++other) {
                if (other != line && below[other].counts[chosen] == count)
                    return candidates[chosen];
            }
        }
    }
    return candidates[first.best()];
}

bool isBlankText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), Blanks::isBlank);
}

} // namespace

// One pass over the text, building the rows' spans as it goes.
class CsvScanner {
public:
    CsvScanner(const QByteArray& text, WorkProgress* progress)
        : progress_(progress)
    {
        rows_.text_ = text;
    }

    CsvRows scan()
    {
        const QByteArray& text = rows_.text_;
        const qsizetype size = text.size();
        qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const char separator = chooseSeparator(text, i);
        reserve(separator);
        beginRow(i);
        beginField(i);
        while (i < size) {
            const char c = text[i];
            const bool quote = c == '"' && standsAlone(text, i);
            if (inQuotes_) {
                if (quote && i + 1 < size && text[i + 1] == '"' && standsAlone(text, i + 1)) {
                    addQuoteCharacter(i);
                    i += 2;
                } else if (quote) {
                    inQuotes_ = false;
                    ++i;
                } else {
                    i += addTextRun(i, separator);
                }
            } else if (quote && shape_ == Shape::plain && i == start_) {
                openQuotes(i);
                ++i;
            } else if (c == separator && (c == '\t' || standsAlone(text, i))) {
                endField(i);
                beginField(++i);
            } else if (c == '\n' || c == '\r') {
                if (progress_)
                    progress_->reach(i, size);
                endField(i);
                endRow();
                i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
                beginRow(i);
                beginField(i);
            } else {
                i += addTextRun(i, separator);
            }
        }
        if (!fieldIsEmpty(size) || rowFieldCount() > 0) {
            endField(size);
            endRow();
        }
        return std::move(rows_);
    }

private:
    // Room for every field and row at once: each field ends at a separator or a line end, so
    // counting them bounds both, and the lists never grow by copying themselves.
    void reserve(char separator)
    {
        qsizetype marks = 0;
        qsizetype lineEnds = 0;
        // Read through a const view: a loop over the shared text itself would copy all of it.
        for (const char c : std::as_const(rows_.text_)) {
            if (c == separator)
                ++marks;
            else if (c == '\n' || c == '\r')
                ++lineEnds;
        }
        rows_.fields_.reserve(size_t(marks + lineEnds + 1));
        rows_.rowStarts_.reserve(size_t(lineEnds + 2));
        rows_.rowOffsets_.reserve(size_t(lineEnds + 1));
    }

    void beginRow(qsizetype at) { rows_.rowStart_ = quint32(at); }

    // How the current field's text is kept: `plain`, a span of the text from start_ that grows
    // as the scan moves on; `quoted`, the span between the quotes of a field written wholly in
    // quotes (start_ to end_); `copied`, anything else with quotes, copied into the side buffer
    // from copyStart_ on.
    enum class Shape { plain, quoted, copied };

    void beginField(qsizetype at)
    {
        shape_ = Shape::plain;
        start_ = at;
        end_ = at;
    }

    void addText(qsizetype at, qsizetype length)
    {
        if (shape_ == Shape::quoted) {
            if (inQuotes_) {
                end_ = at + length;
                return;
            }
            // Text after the closing quote continues the field.
            copyQuoted();
        }
        if (shape_ == Shape::copied)
            rows_.unquoted_.append(rows_.text_.constData() + at, length);
    }

    // Adds the character at `at`, text of the field, with the text after it up to the next mark
    // that may end it; gives how many bytes it added. Fields are mostly long runs of text
    // between a few marks, and are taken a run at a time.
    qsizetype addTextRun(qsizetype at, char separator)
    {
        const QByteArray& text = rows_.text_;
        const char* const data = text.constData();
        qsizetype end = at + 1;
        if (inQuotes_) {
            const void* quote = std::memchr(data + end, '"', size_t(text.size() - end));
            end = quote ? static_cast<const char*>(quote) - data : text.size();
        } else {
            while (end < text.size() && data[end] != '"' && data[end] != separator && data[end] != '\n'
                && data[end] != '\r')
                ++end;
        }
        addText(at, end - at);
        return end - at;
    }

    void addQuoteCharacter(qsizetype at)
    {
        if (shape_ == Shape::quoted)
            copyQuoted();
        rows_.unquoted_.append(rows_.text_.constData() + at, 1);
    }

    // Only a quote that opens a field quotes it. One further in is text, as in `12" PIZZA`:
    // taken as an opening quote it would swallow the separators and lines after it.
    void openQuotes(qsizetype at)
    {
        inQuotes_ = true;
        shape_ = Shape::quoted;
        start_ = end_ = at + 1;
    }

    void copyQuoted()
    {
        shape_ = Shape::copied;
        copyStart_ = rows_.unquoted_.size();
        rows_.unquoted_.append(rows_.text_.constData() + start_, end_ - start_);
    }

    bool fieldIsEmpty(qsizetype at) const
    {
        switch (shape_) {
        case Shape::plain:
            return at == start_;
        case Shape::quoted:
            return end_ == start_;
        case Shape::copied:
            return rows_.unquoted_.size() == copyStart_;
        }
        return true;
    }

    qsizetype rowFieldCount() const { return qsizetype(rows_.fields_.size()) - rowStart_; }

    void endField(qsizetype at)
    {
        switch (shape_) {
        case Shape::plain:
            lastField_ = {quint32(start_), quint32(at - start_)};
            break;
        case Shape::quoted:
            lastField_ = {quint32(start_), quint32(end_ - start_)};
            break;
        case Shape::copied:
            lastField_
                = {quint32(copyStart_), quint32(rows_.unquoted_.size() - copyStart_) | CsvRows::inUnquoted};
            break;
        }
        rows_.addField(lastField_);
    }

    void endRow()
    {
        // A line with nothing but blanks on it is no row.
        if (rowFieldCount() == 1 && isBlankText(rows_.spanText(lastField_))) {
            rows_.dropLastField();
            if (lastField_.length & CsvRows::inUnquoted)
                rows_.unquoted_.truncate(lastField_.offset);
            return;
        }
        rows_.rowStarts_.push_back(quint32(rows_.fields_.size()));
        rows_.rowOffsets_.push_back(rows_.rowStart_);
        rowStart_ = qsizetype(rows_.fields_.size());
    }

    CsvRows rows_;
    WorkProgress* progress_;
    bool inQuotes_ = false;
    Shape shape_ = Shape::plain;
    qsizetype start_ = 0;
    qsizetype end_ = 0;
    qsizetype copyStart_ = 0;
    qsizetype rowStart_ = 0; // the index of the row's first field
    CsvRows::Span lastField_ {0, 0};
};

qsizetype CsvRows::fieldCount(qsizetype row) const
{
    if (row < 0 || row >= size())
        return 0;
    return qsizetype(rowStarts_[row + 1]) - qsizetype(rowStarts_[row]);
}

void CsvRows::addField(Span span)
{
    const quint32 from = span.offset - rowStart_;
    if (!(span.length & inUnquoted) && span.offset >= rowStart_ && from < wide && span.length <= 0xFFFF) {
        fields_.push_back({quint16(from), quint16(span.length)});
        return;
    }
    wide_.insert(quint32(fields_.size()), span);
    fields_.push_back({wide, 0});
}

void CsvRows::dropLastField()
{
    if (fields_.back().from == wide)
        wide_.remove(quint32(fields_.size() - 1));
    fields_.pop_back();
}

CsvRows::Span CsvRows::spanOf(size_t field, quint32 rowStart) const
{
    const Field kept = fields_[field];
    if (kept.from == wide)
        return wide_.value(quint32(field));
    return {rowStart + kept.from, kept.length};
}

QString CsvRows::field(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= fieldCount(row))
        return QString();
    return spanText(spanOf(rowStarts_[row] + column, rowOffsets_[row]));
}

QByteArrayView CsvRows::fieldBytes(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= fieldCount(row))
        return QByteArrayView();
    return spanBytes(spanOf(rowStarts_[row] + column, rowOffsets_[row]));
}

QByteArrayView CsvRows::spanBytes(Span span) const
{
    const QByteArray& buffer = (span.length & inUnquoted) ? unquoted_ : text_;
    return QByteArrayView(buffer.constData() + span.offset, span.length & ~inUnquoted);
}

QString CsvRows::spanText(Span span) const
{
    return QString::fromUtf8(spanBytes(span));
}

QStringList CsvRows::row(qsizetype row) const
{
    QStringList fields;
    const qsizetype count = fieldCount(row);
    fields.reserve(count);
    for (qsizetype column = 0; column < count; ++column)
        fields.append(field(row, column));
    return fields;
}

void CsvRows::removeFirst(qsizetype count)
{
    // The rows' spans stay where they are; only where the rows start is forgotten.
    count = std::clamp<qsizetype>(count, 0, size());
    rowStarts_.erase(rowStarts_.begin(), rowStarts_.begin() + count);
    rowOffsets_.erase(rowOffsets_.begin(), rowOffsets_.begin() + count);
}

CsvRows CsvRows::of(const QList<QStringList>& rows)
{
    CsvRows result;
    for (const QStringList& row : rows) {
        result.rowStart_ = quint32(result.text_.size());
        for (const QString& field : row) {
            const QByteArray utf8 = field.toUtf8();
            result.addField({quint32(result.text_.size()), quint32(utf8.size())});
            result.text_.append(utf8);
        }
        result.rowStarts_.push_back(quint32(result.fields_.size()));
        result.rowOffsets_.push_back(result.rowStart_);
    }
    return result;
}

namespace CSVParser {

CsvRows parse(const QByteArray& text, WorkProgress* progress)
{
    if (text.size() > maxTextSize)
        return CsvRows();
    return CsvScanner(text, progress).scan();
}

} // namespace CSVParser

} // namespace vesmor

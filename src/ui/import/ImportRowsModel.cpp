/*
 * Presents the rows of the review's current statement as an editable table. It holds no rows
 * itself: data and foreground read them from the review on each call, while setData and
 * toggleInclude pass changes back to it. The review's signals, connected in the constructor,
 * become a model reset or a dataChanged for a single row, and those for a statement other than the
 * current one are ignored. Small helpers choose the glyph and ink for a payee hint and for the
 * import status.
 */
#include "import/ImportRowsModel.h"

#include "core/Money.h"
#include "editor/TypedDate.h"
#include "import/BankImportModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Figures.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>

namespace vesmor {

namespace {

struct Mark {
    // Null when no icon is to be drawn. It points to a string literal, so nothing has to free it.
    const char* glyph;
    QString accessible;
};

Mark hintMark(const SuggestionHint& hint)
{
    switch (hint.kind()) {
    case SuggestionHint::Kind::none:
        return {nullptr, {}};
    case SuggestionHint::Kind::remembered:
        return {"sparkles", QStringLiteral("Remembered")};
    case SuggestionHint::Kind::exact:
        return {"sparkles", QStringLiteral("Known payee")};
    case SuggestionHint::Kind::similar:
        return {"sparkles", QStringLiteral("Similar")};
    case SuggestionHint::Kind::tidied:
        return {"questionmark.circle", QStringLiteral("New")};
    }
    // Reached only if the kind lies outside the cases above; it then counts as no hint.
    return {nullptr, {}};
}

QColor hintColor(const SuggestionHint& hint, const Theme& theme, const QPalette& palette)
{
    switch (hint.kind()) {
    case SuggestionHint::Kind::remembered:
    case SuggestionHint::Kind::exact:
        return ThemePaint::positive(theme);
    case SuggestionHint::Kind::similar:
        return ThemePaint::warning(theme);
    // The kind none lands here too, but its ink goes unused: data asks for a colour only when the
    // mark has a glyph.
    default:
        return ThemePaint::secondaryText(theme, palette);
    }
}

const char* statusGlyph(ImportStatus::Kind kind)
{
    switch (kind) {
    case ImportStatus::Kind::match:
        return "link";
    case ImportStatus::Kind::possible:
        return "exclamationmark.triangle";
    case ImportStatus::Kind::newEntry:
        return "plus.circle";
    case ImportStatus::Kind::duplicate:
        return "checkmark.circle";
    }
    // A kind outside the cases above gets the same sign as a new entry.
    return "plus.circle";
}

QPixmap glyph(const char* name, const QColor& color)
{
    return Glyphs::pixmap(QString::fromLatin1(name), color, 14, qApp->devicePixelRatio());
}

QString amountText(qint64 cents)
{
    return Money::formatWithSymbol(cents);
}

} // namespace

ImportRowsModel::ImportRowsModel(std::shared_ptr<BankImportModel> review, QObject* parent)
    : QAbstractTableModel(parent)
    , review_(std::move(review))
{
    connect(review_.get(), &BankImportModel::rowsReplaced, this, [this](int statement) {
        if (statement == review_->current()) {
            // No change is enclosed by the pair, as the rows live in the review; the reset only
            // makes views read everything again.
            beginResetModel();
            endResetModel();
        }
    });
    connect(review_.get(), &BankImportModel::rowChanged, this, [this](int statement, int row) {
        // One change can alter several cells, since clearing include also fades the ink of the
        // others, so the span covers the whole row.
        if (statement == review_->current())
            Q_EMIT dataChanged(index(row, 0), index(row, columns - 1));
    });
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(review_->currentRows().size());
}

int ImportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Column::columns;
}

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const
{
    const ImportRows& rows = review_->currentRows();
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    // The fields are read one at a time: a whole row is made of far more than one cell shows.
    const int row = index.row();
    const Theme theme = ThemeStore::shared().effective();
    const QPalette palette = QApplication::palette("QAbstractItemView");
    if (role == Qt::ForegroundRole)
        return foreground(index.row(), index.column());
    // Dates and amounts line up digit under digit.
    if (role == Qt::FontRole && (index.column() == date || index.column() == amount))
        return Figures::font(QApplication::font());
    switch (index.column()) {
    case include:
        if (role == Qt::CheckStateRole)
            return rows.include(row) ? Qt::Checked : Qt::Unchecked;
        // The box shows no text of its own, so the tooltip and screen readers name the row by its
        // payee and amount.
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return QStringLiteral("Import ") + rows.payee(row) + QStringLiteral(", ")
                + amountText(rows.cents(row));
        break;
    case date:
        if (role == Qt::DisplayRole) {
            // The register's form; a date the file wrote in no form we read shows as it came.
            const QString& date = rows.lines().date(rows.line(row));
            // The local date hides the column constant of that name within this block. A text such
            // as 2024-03-05 parses and is shown through TypedDate; one such as 5 Mar does not and
            // is returned unchanged.
            const QDate day = QDate::fromString(date, Qt::ISODate);
            return day.isValid() ? TypedDate::shown(day) : date;
        }
        break;
    case payee:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return rows.payee(row);
        break;
    case hint: {
        const SuggestionHint& hinted = rows.hint(row);
        const Mark mark = hintMark(hinted);
        if (role == Qt::DecorationRole && mark.glyph)
            return glyph(mark.glyph, hintColor(hinted, theme, palette));
        if (role == Qt::ToolTipRole && !hinted.text().isEmpty())
            return hinted.text();
        if (role == Qt::AccessibleTextRole)
            return mark.accessible;
        break;
    }
    case category:
        // Only the display text says (none). An editor that reads the edit role gets the empty
        // category, so the placeholder is not taken for a category name.
        if (role == Qt::DisplayRole)
            return rows.category(row).isEmpty() ? QStringLiteral("(none)") : rows.category(row);
        if (role == Qt::EditRole)
            return rows.category(row);
        break;
    case amount:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return amountText(rows.cents(row));
        // The plain number, for callers that need the amount itself and not its formatted text.
        if (role == centsRole)
            return rows.cents(row);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case status:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return rows.statusText(row);
        if (role == Qt::DecorationRole)
            return glyph(statusGlyph(rows.status(row).kind()), ThemePaint::secondaryText(theme, palette));
        break;
    default:
        break;
    }
    return {};
}

QVariant ImportRowsModel::foreground(int row, int column) const
{
    const ImportRows& rows = review_->currentRows();
    const Theme theme = ThemeStore::shared().effective();
    const QPalette palette = QApplication::palette("QAbstractItemView");
    if (column == amount)
        return amountInk(theme, palette, rows.cents(row), rows.include(row));
    QColor color = palette.color(QPalette::Text);
    if (column == status || (column == category && rows.category(row).isEmpty()))
        color = ThemePaint::secondaryText(theme, palette);
    // Rows left out of the import are drawn faded.
    if (!rows.include(row))
        color.setAlphaF(color.alphaF() * 0.6f);
    // Adjusted last, after the fading, because a colour that reads well at full strength may not
    // at 0.6 of its alpha.
    return ThemePaint::readable(color, palette.color(QPalette::Base));
}

QColor ImportRowsModel::amountInk(const Theme& theme, const QPalette& palette, qint64 cents, bool included)
{
    // Zero counts as positive: -1 cent takes the negative ink, 0 and 1 the positive one. For a row
    // left out, an alpha of 1.0 becomes 0.6.
    QColor color = cents < 0 ? ThemePaint::negative(theme) : ThemePaint::positive(theme);
    if (!included)
        color.setAlphaF(color.alphaF() * 0.6f);
    // Fill colours of the theme, and dimmed: as text on the list they are moved until they read.
    return ThemePaint::readable(color, palette.color(QPalette::Base));
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class, which numbers rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case date:
        return QStringLiteral("Date");
    case payee:
        return QStringLiteral("Payee");
    case category:
        return QStringLiteral("Category");
    case amount:
        return QStringLiteral("Amount");
    case status:
        return QStringLiteral("Status");
    default:
        // The include and hint columns have no title.
        return QString();
    }
}

Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A duplicate row still shows its box, as data returns a check state for it, but without this
    // flag a click in the view does not change it.
    if (index.column() == include
        && review_->currentRows().status(index.row()).kind() != ImportStatus::Kind::duplicate)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == payee || index.column() == category)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Emits no dataChanged itself; that follows from the review's rowChanged signal through the
    // connection made in the constructor. The return value tells the view whether the column and
    // role were ones that can be written.
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int statement = review_->current();
    if (index.column() == include && role == Qt::CheckStateRole) {
        review_->setInclude(statement, index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    if (index.column() == payee)
        review_->setPayee(statement, index.row(), value.toString());
    else if (index.column() == category)
        review_->setCategory(statement, index.row(), value.toString());
    else
        return false;
    return true;
}

void ImportRowsModel::toggleInclude(int row)
{
    // A row of -1, as an invalid index gives, is ignored, and so is one past the end.
    if (row < 0 || row >= rowCount())
        return;
    // The state is read from the same current statement that is written to, so the row number
    // means the same line in both calls.
    review_->setInclude(review_->current(), row, !review_->currentRows().include(row));
}

} // namespace vesmor

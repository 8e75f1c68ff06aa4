/*
 * Lists the store's themes as flat rows under section titles and paints those rows. The model
 * keeps its own snapshot of the rows, so a change in the store shows up in them only after
 * refresh(). The in-use flag is different: data() asks the store for it on each call. The delegate
 * takes title, swatches and flags through the model's roles and never reaches for the store
 * itself.
 */
#include "settings/ThemeList.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeSettingsModel.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QPainter>

namespace vesmor {

namespace {
constexpr int dot = 9;
constexpr int dotGap = 2;
constexpr int gap = 6;
constexpr int sideMargin = 10;
} // namespace

// entries() can run in the initialiser list because it reads only themes_, which is declared, and
// so initialised, before entries_.
ThemeListModel::ThemeListModel(ThemeStore& themes, QObject* parent)
    : QAbstractListModel(parent)
    , themes_(themes)
    , entries_(entries())
{
}

QList<ThemeListModel::Entry> ThemeListModel::entries() const
{
    QList<Entry> list;
    // A title row carries a default Theme, so code that compares theme ids has to look at the
    // header flag too.
    list.append({true, ThemeSettingsModel::builtInSection(), {}});
    for (const Theme& theme : Theme::builtIns())
        list.append({false, theme.name, theme});
    if (!themes_.custom().isEmpty()) {
        list.append({true, ThemeSettingsModel::customSection(), {}});
        for (const Theme& theme : themes_.custom())
            list.append({false, theme.name, theme});
    }
    return list;
}

void ThemeListModel::refresh()
{
    // Rows count as the same when the header flags and theme ids match in order. With three
    // built-in themes, the first custom one turns 4 rows into 6 (its title and itself), which
    // forces a reset; a renamed theme keeps its id and does not.
    const QList<Entry> fresh = entries();
    bool sameRows = fresh.size() == entries_.size();
    for (qsizetype i = 0; sameRows && i < fresh.size(); ++i)
        sameRows
            = fresh.at(i).header == entries_.at(i).header && fresh.at(i).theme.id == entries_.at(i).theme.id;
    if (!sameRows) {
        // A reset makes attached views drop their selection and current row, so it is kept for
        // real changes of rows. The swap has to happen between the two calls.
        beginResetModel();
        entries_ = fresh;
        endResetModel();
        return;
    }
    // The same rows: names, colours and the in-use sign may have changed, the selection stays.
    entries_ = fresh;
    // No roles are named, so views take each role as changed; that covers the in-use sign, which
    // is not part of the snapshot.
    if (!entries_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(entries_.size()) - 1));
}

int ThemeListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: rows have no children of their own.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ThemeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry& entry = entries_.at(index.row());
    const bool inUse = !entry.header && entry.theme.id == themes_.effective().id;
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    // The delegate may elide a long name; the tooltip gives it in full.
    case Qt::ToolTipRole:
        return entry.header ? QVariant() : QVariant(entry.title);
    case Qt::AccessibleTextRole:
        return inUse ? entry.title + QStringLiteral(", ") + ThemeSettingsModel::inUseAccessibleLabel()
                     : entry.title;
    case idRole:
        return entry.header ? QVariant() : QVariant(entry.theme.id);
    case headerRole:
        return entry.header;
    case inUseRole:
        return inUse;
    case swatchesRole: {
        if (entry.header)
            return {};
        QVariantList colors;
        for (const ThemeColor& color : ThemeSettingsModel::rowSwatches(entry.theme))
            colors.append(ThemePaint::color(color));
        return colors;
    }
    default:
        return {};
    }
}

Qt::ItemFlags ThemeListModel::flags(const QModelIndex& index) const
{
    // Without flags a title row can be neither clicked nor reached with the arrow keys.
    if (!index.isValid() || entries_.at(index.row()).header)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex ThemeListModel::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (!entries_.at(i).header && entries_.at(i).theme.id == id)
            return index(int(i));
    }
    return {};
}

QStringList ThemeListModel::titles() const
{
    QStringList list;
    for (const Entry& entry : entries_)
        list << entry.title;
    return list;
}

QSize ThemeListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool header = index.data(ThemeListModel::headerRole).toBool();
    const int line = option.fontMetrics.height();
    // With a 16 pixel line a title row is 30 high and a theme row 26; the extra height becomes
    // space above the title, which is drawn at the bottom.
    return {200, header ? line + 14 : line + 10};
}

void ThemeListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = option.palette;
    const QRect area = option.rect.adjusted(sideMargin, 0, -sideMargin, 0);
    const QString title = index.data(Qt::DisplayRole).toString();
    if (index.data(ThemeListModel::headerRole).toBool()) {
        QFont font = styledFont(option.font, TextStyle::caption);
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        // Title rows are not enabled items, but must not look disabled.
        QColor secondary = colours.color(QPalette::Active, QPalette::Text);
        secondary.setAlphaF(0.62f);
        painter->setPen(secondary);
        painter->drawText(area.adjusted(0, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom, title);
        // This early way out needs its own restore() to match the save() above.
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QColor band = colours.color(QPalette::Highlight);
        if (!(option.state & QStyle::State_HasFocus) && !(option.state & QStyle::State_Active))
            band.setAlphaF(0.6f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(band);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 5, 5);
    }
    const QColor text = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
    int x = area.left();
    // In a 26 pixel row starting at 0 the centre is 12, so the dot starts at 12 - 4.5 + 0.5 = 8, a
    // whole pixel.
    const double top = area.center().y() - dot / 2.0 + 0.5;
    painter->setPen(Qt::NoPen);
    for (const QVariant& swatch : index.data(ThemeListModel::swatchesRole).toList()) {
        painter->setBrush(swatch.value<QColor>());
        painter->drawEllipse(QRectF(x, top, dot, dot));
        x += dot + dotGap;
    }
    // The loop leaves one dotGap after the last dot, which is swapped for the wider gap. Four dots
    // from x = 10 end at 52, x is then 54, and the name starts at 58.
    x += gap - dotGap;
    int right = area.right();
    if (index.data(ThemeListModel::inUseRole).toBool()) {
        const int side = option.fontMetrics.height() - 2;
        Glyphs::paint(*painter, QRectF(right - side, area.center().y() - side / 2.0 + 0.5, side, side),
            QStringLiteral("checkmark"), text);
        // The name is elided against what is left, so it cannot run under the sign.
        right -= side + gap;
    }
    painter->setFont(option.font);
    painter->setPen(text);
    const QRect nameRect(x, area.top(), right - x, area.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(title, Qt::ElideRight, nameRect.width()));
    painter->restore();
}

} // namespace vesmor

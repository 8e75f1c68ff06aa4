#pragma once

#include "home/Insight.h"
#include "schedule/ModelRowDelegate.h"

#include <QFont>
#include <QHash>

namespace vesmor {

class IdeasListModel;

// Draws one repeating-payment idea: a calendar picture in the accent colour, the title over the
// wrapped detail, and the buttons "Show Transaction" (when the idea names transactions),
// "Add Schedule…" and "Ignore".
class IdeasListDelegate : public ModelRowDelegate<IdeasListModel> {
    Q_OBJECT
public:
    static inline const QString showKey = QStringLiteral("show");
    static inline const QString addKey = QStringLiteral("add");
    static inline const QString ignoreKey = QStringLiteral("ignore");

    IdeasListDelegate(QAbstractItemView* view, const IdeasListModel& model);

    QList<Button> buttons(const QModelIndex& index) const override;
    QRect buttonArea(const QRect& row, const QModelIndex& index) const override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void paintUnder(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintContent(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Drawn under a row before anything else; nothing for an idea.
    virtual void paintBackground(QPainter*, const QRect&, const Insight&) const { }
    // The picture before a row's text: the ideas all show the calendar in the accent colour.
    virtual void paintPicture(QPainter* painter, const QRectF& place, const Insight& idea) const;

private:
    // The title and detail column of a row drawn in `row`.
    QRect textColumn(const QRect& row, const QModelIndex& index) const;
    // True when the title would not fit beside the buttons: the text then takes the row's whole
    // width and the buttons a line of their own below it.
    bool buttonsBelow(const QRect& row, const QModelIndex& index) const;
    int titleHeight() const;
    int detailHeight(const QString& detail, int width) const;

    // Each row's size at the width they were measured for, until the rows change: measuring a
    // row shapes its texts, and a list of thousands is measured by its height and its layout.
    mutable QHash<int, QSize> sizes_;
    mutable int sizesWidth_ = -1;
    mutable QFont sizesFont_;
};

} // namespace vesmor

#pragma once

#include "schedule/IdeasListDelegate.h"

namespace vesmor {

// Draws one insight of the Insights page as the Scheduled page draws its ideas, with the kind's
// own picture and colour, and the buttons that fit it: "Show Transaction" for one transaction,
// "Show Newer" and "Show Earlier" for two, "Add Schedule…" for a payment to schedule, and
// "Ignore". The row named by flash() is tinted with the accent colour.
class InsightRowDelegate : public IdeasListDelegate {
    Q_OBJECT
public:
    static inline const QString newerKey = QStringLiteral("newer");
    static inline const QString earlierKey = QStringLiteral("earlier");

    using IdeasListDelegate::IdeasListDelegate;

    QList<Button> buttons(const QModelIndex& index) const override;

    const QString& flash() const { return flash_; }
    void setFlash(const QString& insightID) { flash_ = insightID; }

protected:
    void paintBackground(QPainter* painter, const QRect& row, const Insight& insight) const override;
    void paintPicture(QPainter* painter, const QRectF& place, const Insight& insight) const override;

private:
    QString flash_;
};

} // namespace vesmor

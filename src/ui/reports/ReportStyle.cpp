/*
 * Builds the small shared pieces of a report page from plain Qt widgets. Text colours are mostly
 * given as theme roles rather than fixed colours, and summaryBar is put together from the money
 * label. Every widget made here belongs to the parent passed in.
 */
#include "reports/ReportStyle.h"

#include "core/Money.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace vesmor::ReportStyle {

QLabel* money(qint64 cents, bool bold, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("money"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMoney(label, cents, bold);
    return label;
}

// Sets text, weight and colour role together, so a label can be reused: an amount going from -500
// to 500 cents also drops the negative colour. Zero counts as not negative.
void setMoney(QLabel* label, qint64 cents, bool bold)
{
    label->setText(Money::format(cents));
    QFont font = label->font();
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    setTextRole(label, cents < 0 ? TextRole::negative : TextRole::primary);
}

QVariant moneyForeground(qint64 cents)
{
    if (cents >= 0)
        return {};
    // Looks the theme up at each call, so a list that asks again after a theme change gets the new
    // colour.
    return ThemePaint::negative(ThemeStore::shared().effective());
}

QWidget* emptyReport(QWidget* parent)
{
    QLabel* label = secondary(QStringLiteral("No transactions match this report."), parent);
    label->setObjectName(QStringLiteral("emptyReport"));
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return label;
}

QFrame* divider(QWidget* parent, bool vertical)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QWidget* summaryBar(QWidget* parent, const QString& label, qint64 cents, QWidget* leading)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("summaryBar"));
    bar->setBackgroundRole(QPalette::Button);
    bar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    if (leading) {
        // The bar takes `leading` over from whatever parent it had and deletes it along with
        // itself.
        leading->setParent(bar);
        row->addWidget(leading);
    }
    // Keeps the label and amount at the far end even when there is no `leading`.
    row->addStretch(1);
    auto* title = new QLabel(label, bar);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title);
    row->addWidget(money(cents, true, bar));
    return bar;
}

QLabel* secondary(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextRole(label, TextRole::secondary);
    return label;
}

} // namespace vesmor::ReportStyle

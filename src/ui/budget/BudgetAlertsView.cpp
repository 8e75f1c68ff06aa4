/*
 * Turns a budget result into a column of labels. setResult() and the theme callback both end in
 * rebuild(), which empties the column and fills it again from the stored result, using chip() for
 * the counters and alertLine() for the sentences. Rows are replaced rather than updated in place,
 * so a change to how they look belongs in the code that builds them.
 */
#include "budget/BudgetAlertsView.h"

#include "budget/BudgetFigures.h"
#include "budget/BudgetPaint.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

namespace {

QLabel* glyphLabel(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The colour is drawn into the pixmap, so a later palette change does not reach it; the label
    // has to be made again.
    label->setPixmap(Glyphs::pixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedWidth(size);
    return label;
}

} // namespace

BudgetAlertsView::BudgetAlertsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetAlerts"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    // Runs a full rebuild because the glyphs carry the colours of the theme they were drawn under.
    onThemeRestyle(this, [this](const Theme&) { rebuild(); });
    // Gives the view its content for an empty result, before setResult() is first called.
    rebuild();
}

void BudgetAlertsView::setResult(const BudgetResult& result)
{
    result_ = result;
    rebuild();
}

QStringList BudgetAlertsView::shownTexts() const
{
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>()) {
        // Glyph labels have no text and drop out. Visibility is asked relative to this view, so
        // the texts are found even while the view itself is off screen, and rows waiting for
        // deletion are left out because they are hidden.
        if (!label->text().isEmpty() && label->isVisibleTo(this))
            texts.append(label->text());
    }
    return texts;
}

void BudgetAlertsView::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() acts only when control is back in the event loop. Hiding the old row
            // now keeps it from showing among the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item->layout();
        delete item;
    }
    const QList<BudgetAlert> alerts = budgetAlerts(result_);
    if (alerts.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Alerts appear here once you have a budget."), this);
        setTextRole(none, TextRole::secondary);
        column_->addWidget(none);
    }
    // The counters depend on the sections and not on the alerts, so a result without sections
    // shows no row of zeros.
    if (!result_.sections.isEmpty()) {
        const BudgetAlertCounts counts = budgetAlertCounts(result_);
        auto* chips = new QWidget(this);
        chips->setObjectName(QStringLiteral("budgetAlertChips"));
        auto* row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        row->addWidget(chip(counts.over, QStringLiteral("over budget"), BudgetStatus::over));
        row->addWidget(chip(counts.close, QStringLiteral("close to the limit"), BudgetStatus::nearing));
        row->addWidget(chip(counts.onTrack, QStringLiteral("on track"), BudgetStatus::comfortable));
        row->addStretch();
        column_->addWidget(chips);
    }
    for (const BudgetAlert& alert : alerts)
        column_->addWidget(alertLine(alert.text, alert.icon, BudgetPaint::tone(alert.tone, palette())));
}

QWidget* BudgetAlertsView::chip(int count, const QString& label, BudgetStatus status)
{
    auto* chip = new QWidget(this);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const BudgetStatusLook look = budgetStatusLook(status);
    // The count and label make one text, such as "3 over budget". The caption style is set before
    // the glyph is made, because the glyph takes its size from this label's font height.
    auto* text = new QLabel(QString::number(count) + QLatin1Char(' ') + label, chip);
    setTextStyle(text, TextStyle::caption);
    setTextRole(text, TextRole::secondary);
    row->addWidget(
        glyphLabel(look.icon, BudgetPaint::tone(look.tone, palette()), text->fontMetrics().height(), chip));
    row->addWidget(text);
    chip->setAccessibleName(text->text());
    return chip;
}

QWidget* BudgetAlertsView::alertLine(const QString& text, const QString& icon, const QColor& color)
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* words = new QLabel(text, line);
    words->setWordWrap(true);
    // Plain text, so that a name holding characters such as "<" is shown as written and not read
    // as markup.
    words->setTextFormat(Qt::PlainText);
    // Aligned to the top, so that the glyph stays beside the first line when the sentence wraps.
    row->addWidget(glyphLabel(icon, color, words->fontMetrics().height(), line), 0, Qt::AlignTop);
    row->addWidget(words, 1);
    line->setAccessibleName(text);
    return line;
}

} // namespace vesmor

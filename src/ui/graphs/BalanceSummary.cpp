#include "graphs/BalanceSummary.h"

#include "graphs/BalanceGraph.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace vesmor {

namespace {

constexpr int columns = 5;

// The coloured dot of a line before its name.
class SeriesDot : public QWidget {
public:
    SeriesDot(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , color_(color)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(rect());
    }

private:
    QColor color_;
};

qint64 firstCents(const GraphSeries& series)
{
    return series.points.isEmpty() ? 0 : series.points.first().cents;
}

qint64 lastCents(const GraphSeries& series)
{
    return series.points.isEmpty() ? 0 : series.points.last().cents;
}

} // namespace

BalanceSummary::BalanceSummary(QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("balanceSummary"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(18);
    grid_->setVerticalSpacing(6);
}

void BalanceSummary::setSeries(const QList<GraphSeries>& series, bool withNote)
{
    series_ = series;
    withNote_ = withNote;
    rebuild();
}

QStringList BalanceSummary::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < columns; ++column) {
        QLayoutItem* item = grid_->itemAtPosition(row + 2, column);
        QLabel* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (!label && item && item->layout()) {
            for (int i = 0; i < item->layout()->count() && !label; ++i)
                label = qobject_cast<QLabel*>(item->layout()->itemAt(i)->widget());
        }
        texts << (label ? label->text() : QString());
    }
    return texts;
}

void BalanceSummary::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void BalanceSummary::rebuild()
{
    clearLayout(grid_);
    const Theme& theme = ThemeStore::shared().effective();
    const QStringList titles = {QString(), QStringLiteral("Start"), QStringLiteral("Now"),
        QStringLiteral("Change"), QStringLiteral("%")};
    for (int column = 0; column < columns; ++column) {
        auto* title = new QLabel(titles.at(column), this);
        setTextStyle(title, TextStyle::caption);
        setTextRole(title, TextRole::secondary);
        grid_->addWidget(title, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid_->addWidget(line, 1, 0, 1, columns);

    for (qsizetype i = 0; i < series_.size(); ++i) {
        const GraphSeries& series = series_.at(i);
        const int row = int(i) + 2;
        auto* name = new QHBoxLayout;
        name->setSpacing(6);
        name->addWidget(new SeriesDot(ThemePaint::paletteColor(int(i)), this));
        name->addWidget(new QLabel(series.name, this));
        grid_->addLayout(name, row, 0, Qt::AlignLeft);
        const qint64 change = series.change();
        const QColor trend = change < 0 ? ThemePaint::negative(theme) : ThemePaint::positive(theme);
        const QStringList cells
            = {GraphFormat::dollars(firstCents(series)), GraphFormat::dollars(lastCents(series)),
                GraphFormat::dollars(change), BalanceGraph::percentText(series.percent())};
        for (int column = 1; column < columns; ++column) {
            auto* cell = new QLabel(cells.at(column - 1), this);
            if (column >= 3) {
                QPalette colours = cell->palette();
                colours.setColor(QPalette::WindowText, ThemePaint::readableText(trend, palette()));
                cell->setPalette(colours);
            }
            grid_->addWidget(cell, row, column, Qt::AlignRight);
        }
    }
    if (withNote_) {
        auto* note = new QLabel(
            QStringLiteral("Includes deposits and withdrawals, not just investment growth."), this);
        setTextStyle(note, TextStyle::caption);
        setTextRole(note, TextRole::secondary);
        grid_->addWidget(note, int(series_.size()) + 2, 0, 1, columns);
    }
}

} // namespace vesmor

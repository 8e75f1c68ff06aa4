/*
 * Fills a caller's QGridLayout with captions, a divider and name cells, and reads the texts of a
 * row back out. A name cell is a nested layout rather than a single widget, so rowTexts has to
 * look one level down where a position holds no label of its own.
 */
#include "graphs/SummaryGrid.h"

#include "themes/ThemedText.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vesmor::SummaryGrid {

namespace {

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
        // The default pen would add an outline around the dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(rect());
    }

private:
    QColor color_;
};

} // namespace

void addHeading(QGridLayout* grid, const QStringList& titles, QWidget* parent)
{
    for (int column = 0; column < titles.size(); ++column) {
        auto* title = new QLabel(titles.at(column), parent);
        setTextStyle(title, TextStyle::caption);
        setTextRole(title, TextRole::secondary);
        grid->addWidget(title, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
}

void addDivider(QGridLayout* grid, int row, int columns, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row, 0, 1, columns);
}

void addName(QGridLayout* grid, int row, const QColor& dot, const QString& name, QWidget* parent)
{
    auto* cell = new QHBoxLayout;
    cell->setSpacing(6);
    cell->addWidget(new SeriesDot(dot, parent));
    cell->addWidget(new ElidedLabel(name, parent));
    grid->addLayout(cell, row, 0, Qt::AlignLeft);
}

QStringList rowTexts(const QGridLayout* grid, int row, int columns)
{
    QStringList texts;
    for (int column = 0; column < columns; ++column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        QLabel* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        // A name cell gives no widget, only its layout. The dot at index 0 is no QLabel, so the
        // cast yields null and the loop goes on to the label at index 1, where `!label` ends it.
        if (!label && item && item->layout()) {
            for (int i = 0; i < item->layout()->count() && !label; ++i)
                label = qobject_cast<QLabel*>(item->layout()->itemAt(i)->widget());
        }
        const auto* fitted = dynamic_cast<const ElidedLabel*>(label);
        // An ElidedLabel is asked for its full text, not what it displays. A position without a
        // label adds an empty string, so the list has `columns` entries and its indexes match the
        // grid's columns.
        texts << (fitted ? fitted->fullText() : label ? label->text() : QString());
    }
    return texts;
}

} // namespace vesmor::SummaryGrid

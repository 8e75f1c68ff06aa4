/*
 * Builds the titled cards, help lines, steppers and path labels of a settings form. In a stepper,
 * arrow clicks and keys both end in step(), which clamps, redraws the label and then emits
 * stepped(); setValue() clamps and redraws but emits nothing, so stored values can be shown
 * without being written back. A path label keeps the full path apart from the text it displays,
 * and fits that text again through lines() whenever the path or the widget's size changes.
 */
#include "settings/SettingsForm.h"

#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

// The rounded panel behind a section's rows, a shade apart from the window.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Base);
        QColor edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.12f);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // A one-pixel pen is centred on the outline, so the half-pixel inset keeps the whole
        // stroke inside the widget instead of cutting off its outer half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // While an arrow is held down, clicked() fires again and again, and each one moves the stepper
    // by one. The arrows take no focus, so it stays with the stepper, which handles the keys.
    button->setAutoRepeat(true);
    button->setFixedSize(22, 13);
    button->setAccessibleName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(new QLabel(title, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    setTextStyle(title_, TextStyle::headline);
    title_->setContentsMargins(4, 0, 0, 0);
    column->addWidget(title_);
    auto* card = new Card(this);
    rows_ = new QVBoxLayout(card);
    rows_->setContentsMargins(14, 12, 14, 12);
    rows_->setSpacing(8);
    column->addWidget(card);
}

void FormSection::addRow(QWidget* row)
{
    rows_->addWidget(row);
}

void FormSection::addRow(QLayout* row)
{
    rows_->addLayout(row);
}

QLabel* helpLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::caption);
    setTextRole(label, TextRole::secondary);
    return label;
}

Stepper::Stepper(int minimum, int maximum, LabelText labelText, QWidget* parent)
    : QWidget(parent)
    , minimum_(minimum)
    , maximum_(maximum)
    , value_(minimum)
    , labelText_(std::move(labelText))
    , label_(new QLabel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    label_->setWordWrap(true);
    row->addWidget(label_, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    up_ = arrowButton(Qt::UpArrow, QStringLiteral("Increase"), this);
    down_ = arrowButton(Qt::DownArrow, QStringLiteral("Decrease"), this);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    row->addLayout(arrows);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    // This has to come last: it calls `labelText_`, which must therefore hold a function, and
    // enables or disables both arrows, which must exist by then.
    refresh();
}

void Stepper::setValue(int value)
{
    value_ = std::clamp(value, minimum_, maximum_);
    refresh();
}

void Stepper::step(int by)
{
    // At a bound the clamp gives back the old value and nothing is emitted: with a maximum of 10,
    // stepping up from 10 gives 11, clamped to 10.
    const int next = std::clamp(value_ + by, minimum_, maximum_);
    if (next == value_)
        return;
    value_ = next;
    refresh();
    Q_EMIT stepped(value_);
}

void Stepper::refresh()
{
    const QString text = labelText_(value_);
    label_->setText(text);
    setAccessibleName(text);
    up_->setEnabled(value_ < maximum_);
    down_->setEnabled(value_ > minimum_);
}

void Stepper::keyPressEvent(QKeyEvent* event)
{
    // These keys are consumed even at a bound, where step() does nothing. Other keys go to the
    // base class, so a parent widget can still get them.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Plus) {
        step(1);
        return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Minus) {
        step(-1);
        return;
    }
    QWidget::keyPressEvent(event);
}

PathLabel::PathLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The width is whatever the row leaves; the text is fitted to it, never the other way.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(60);
}

void PathLabel::setPath(const QString& path)
{
    if (path == path_)
        return;
    path_ = path;
    setToolTip(path);
    setAccessibleName(path);
    relayout();
}

QStringList PathLabel::lines(const QString& path, const QFontMetrics& metrics, int width)
{
    // Before the first layout there may be no usable width; the path then stays whole on one line.
    if (width <= 0 || metrics.horizontalAdvance(path) <= width)
        return {path};
    // Paths seldom have spaces to wrap at: the first line takes what fits, character by character.
    qsizetype first = 0;
    while (first < path.size() && metrics.horizontalAdvance(path.left(first + 1)) <= width)
        ++first;
    // Even when a single character is wider than the label, the first line takes one, so it is
    // never empty.
    first = std::max<qsizetype>(first, 1);
    const QString rest = path.mid(first);
    if (metrics.horizontalAdvance(rest) <= width)
        return {path.left(first), rest};
    // Longer than two lines: the middle goes, so the start and the folder's own name stay.
    const QString ellipsis = QStringLiteral("…");
    qsizetype tail = 0;
    // The ellipsis counts towards the width. If every character and the ellipsis measure 10 pixels
    // and the width is 100, a path of 25 characters puts 10 on the first line and leaves 15; the
    // second line shows the ellipsis and the last 9, dropping 6.
    while (tail < rest.size() && metrics.horizontalAdvance(ellipsis + rest.right(tail + 1)) <= width)
        ++tail;
    return {path.left(first), ellipsis + rest.right(tail)};
}

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void PathLabel::relayout()
{
    const QString shown = lines(path_, fontMetrics(), contentsRect().width()).join(QLatin1Char('\n'));
    // Setting a text can make the layout run again and bring another resize, so an unchanged text
    // is left alone.
    if (shown != text())
        setText(shown);
}

} // namespace vesmor

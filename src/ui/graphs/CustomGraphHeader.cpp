/*
 * Builds the two rows of controls over a custom graph and turns the user's picks into changed
 * copies of that graph. setGraph is the way in: it keeps the graph and sets every control to match
 * it. A pick goes the other way through choose, which sends out an edited copy and leaves the kept
 * graph alone, so the header follows an edit only once its owner calls setGraph again. Back,
 * customize and save clicks are passed on as plain signals. Icons are painted in theme colours, so
 * they are made again at each restyle.
 */
#include "graphs/CustomGraphHeader.h"

#include "graphs/CustomGraphData.h"
#include "graphs/CustomGraphTexts.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// One entry of a picker: the label is read as UTF-8 and shown, the value is read as Latin-1 and
// stored in the graph.
struct Choice {
    const char* label;
    const char* value;
};

// The values go into CustomGraph::measure as they stand, so a label can be reworded freely, while
// a changed value would no longer match graphs that hold the old one.
const QList<Choice> measures = {
    {"Expenses", "expenses"},
    {"Income", "income"},
    {"Net (income \u2212 expenses)", "net"},
    {"Income and Expenses", "both"},
};

const QList<Choice> breakdowns = {
    {"Nothing", "none"},
    {"Category", "category"},
    {"Payee", "payee"},
    {"Account", "account"},
    {"Tag", "tag"},
};

// Each value rides along as its item's data. That lets showValue find a row by value and the
// activated handlers read the value back, so neither depends on the order of the list.
QComboBox* choicePicker(const QList<Choice>& choices, const QString& name, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->setAccessibleName(name);
    // The minus sign in the "Net" label lies outside Latin-1, hence the UTF-8 reading for labels.
    for (const Choice& choice : choices)
        picker->addItem(QString::fromUtf8(choice.label), QString::fromLatin1(choice.value));
    return picker;
}

// A picker labelled in front, as the desktop's labelled pop-up buttons are.
QWidget* labelled(const QString& text, QComboBox* picker, int width, QWidget* parent)
{
    // The fixed width covers label and picker together. The picker takes what the label leaves,
    // and adding it to this row also makes the box its parent in place of the one it was created
    // with.
    auto* box = new QWidget(parent);
    box->setFixedWidth(width);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* label = new QLabel(text, box);
    label->setBuddy(picker);
    row->addWidget(label);
    row->addWidget(picker, 1);
    return box;
}

// The stored value's row, or none for a value the program does not know: it is kept as it is.
void showValue(QComboBox* picker, const QString& value)
{
    const QSignalBlocker quiet(picker);
    // An unknown value gives index -1, which leaves the picker with no row selected.
    picker->setCurrentIndex(picker->findData(value));
}

} // namespace

CustomGraphHeader::CustomGraphHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customGraphHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(titleRow());
    column->addWidget(controlRow());
    // Both rows must exist by now, because restyle reaches through back_, style_, saved_ and
    // savedMark_, which are null until the rows are built.
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    restyle();
}

QWidget* CustomGraphHeader::titleRow()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    back_ = new QToolButton(bar);
    back_->setObjectName(QStringLiteral("customGraphsBack"));
    back_->setText(QStringLiteral("Custom Graphs"));
    back_->setAutoRaise(true);
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(back_, &QToolButton::clicked, this, &CustomGraphHeader::backRequested);
    row->addWidget(back_, 0, Qt::AlignTop);
    row->addSpacing(8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("customGraphTitle"));
    // A title is free text; without this, one such as "<b>Food</b>" would be taken for rich text
    // and lose its tags on screen.
    title_->setTextFormat(Qt::PlainText);
    setTextStyle(title_, TextStyle::title2);
    subtitle_ = new QLabel(bar);
    subtitle_->setObjectName(QStringLiteral("customGraphSubtitle"));
    setTextStyle(subtitle_, TextStyle::caption);
    setTextRole(subtitle_, TextRole::secondary);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    row->addLayout(titles);
    row->addStretch(1);

    customize_ = new QPushButton(QStringLiteral("Customize\u2026"), bar);
    customize_->setObjectName(QStringLiteral("customizeGraph"));
    connect(customize_, &QPushButton::clicked, this, &CustomGraphHeader::customizeRequested);
    row->addWidget(customize_, 0, Qt::AlignTop);

    save_ = new QPushButton(QStringLiteral("Save Graph"), bar);
    save_->setObjectName(QStringLiteral("saveGraph"));
    connect(save_, &QPushButton::clicked, this, &CustomGraphHeader::saveRequested);
    row->addWidget(save_, 0, Qt::AlignTop);

    // The mark and the word "Saved" share the end of the row with the save button; setGraph shows
    // either the button or these two.
    savedMark_ = new QLabel(bar);
    saved_ = new QLabel(QStringLiteral("Saved"), bar);
    saved_->setObjectName(QStringLiteral("graphSaved"));
    setTextRole(saved_, TextRole::secondary);
    row->addWidget(savedMark_, 0, Qt::AlignTop);
    row->addWidget(saved_, 0, Qt::AlignTop);
    return bar;
}

QWidget* CustomGraphHeader::controlRow()
{
    // What is shown at the left, how it is drawn at the right; on the page of a narrow window the
    // drawing moves below rather than squeezing the pickers over one another.
    auto* bar = new QWidget(this);
    auto* wrap = new WrapRow(14, bar);
    auto* shown = new QWidget(bar);
    auto* drawn = new QWidget(bar);
    wrap->setLeading(shown);
    wrap->setTrailing(drawn);
    auto* row = new QHBoxLayout(shown);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    measure_ = choicePicker(measures, QStringLiteral("Show"), bar);
    measure_->setObjectName(QStringLiteral("measurePicker"));
    row->addWidget(labelled(QStringLiteral("Show"), measure_, 270, bar));
    // QComboBox emits activated for the user's picks only, so showing a graph in setGraph does not
    // come back as an edit. It also fires when the current row is picked again, which choose
    // filters out.
    connect(measure_, &QComboBox::activated, this,
        [this](int index) { choose(&CustomGraph::measure, measure_->itemData(index).toString()); });

    groupBy_ = choicePicker(breakdowns, QStringLiteral("Break down by"), bar);
    groupBy_->setObjectName(QStringLiteral("breakdownPicker"));
    row->addWidget(labelled(QStringLiteral("Break down by"), groupBy_, 220, bar));
    connect(groupBy_, &QComboBox::activated, this,
        [this](int index) { choose(&CustomGraph::groupBy, groupBy_->itemData(index).toString()); });
    row->addStretch(1);

    // The same variable now lays out the right-hand half.
    row = new QHBoxLayout(drawn);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    period_ = new SegmentedPicker(
        QStringLiteral("Period"), {QStringLiteral("Monthly"), QStringLiteral("Yearly")}, bar);
    period_->setObjectName(QStringLiteral("periodPicker"));
    period_->setFixedWidth(150);
    row->addWidget(period_);
    // Segment 0 is the month and segment 1 the year; setGraph relies on the same order when it
    // selects a segment.
    connect(period_, &SegmentedPicker::chosen, this, [this](int index) {
        choose(&CustomGraph::period, index == 1 ? QStringLiteral("year") : QStringLiteral("month"));
    });

    // The segments have no text: restyle gives them icons, and the tooltips and accessible names
    // carry the words.
    style_ = new SegmentedPicker(QStringLiteral("Chart style"), {QString(), QString()}, bar);
    style_->setObjectName(QStringLiteral("stylePicker"));
    style_->setFixedWidth(90);
    style_->segment(0)->setToolTip(QStringLiteral("Bars"));
    style_->segment(0)->setAccessibleName(QStringLiteral("Bars"));
    style_->segment(1)->setToolTip(QStringLiteral("Lines"));
    style_->segment(1)->setAccessibleName(QStringLiteral("Lines"));
    row->addWidget(style_);
    connect(style_, &SegmentedPicker::chosen, this, [this](int index) {
        choose(&CustomGraph::style, index == 1 ? QStringLiteral("lines") : QStringLiteral("bars"));
    });
    return bar;
}

void CustomGraphHeader::setGraph(const CustomGraph& graph, bool isSaved)
{
    // Kept before the controls are touched, so that choose already compares against the new graph.
    graph_ = graph;
    title_->setText(graph.config.title);
    subtitle_->setText(CustomGraphs::subtitle(graph.config));
    save_->setVisible(!isSaved);
    saved_->setVisible(isSaved);
    savedMark_->setVisible(isSaved);
    showValue(measure_, graph.measure);
    showValue(groupBy_, graph.groupBy);
    // The break-down keeps its value while income is set against expenses.
    groupBy_->setEnabled(!CustomGraphs::isIncomeAndExpenses(graph));
    // A graph that is not yearly shows as monthly, and below, one that is not drawn as lines shows
    // as bars.
    period_->setCurrent(CustomGraphs::isYearly(graph) ? 1 : 0);
    style_->setCurrent(CustomGraphs::isLines(graph) ? 1 : 0);
}

// The member pointer lets one method serve all four choices. With a kept period of "month",
// picking Yearly emits a copy whose period is "year" and whose other fields are unchanged; picking
// Monthly emits nothing.
void CustomGraphHeader::choose(QString CustomGraph::*field, const QString& value)
{
    if (graph_.*field == value)
        return;
    CustomGraph changed = graph_;
    changed.*field = value;
    Q_EMIT edited(changed);
}

void CustomGraphHeader::restyle()
{
    // A pixmap holds its colour and resolution once painted, so both are read afresh on each call.
    const QColor ink = palette().color(QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    back_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("chevron.left"), ink, 14, ratio)));
    style_->segment(0)->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("chart.bar"), ink, 16, ratio)));
    style_->segment(1)->setIcon(
        QIcon(Glyphs::pixmap(QStringLiteral("chart.line.uptrend.xyaxis"), ink, 16, ratio)));
    // The mark takes its colour from the label beside it, so the two match in the secondary text
    // role.
    savedMark_->setPixmap(Glyphs::pixmap(
        QStringLiteral("checkmark.circle"), saved_->palette().color(QPalette::WindowText), 14, ratio));
}

} // namespace vesmor

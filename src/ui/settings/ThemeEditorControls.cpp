/*
 * Edits a working copy of a theme through a name field, appearance buttons, colour rows, strength
 * sliders, switches and chart colour wells. A user's change goes from the control's signal into
 * the copy, then through changed(), which runs sync() to bring all controls in line and emits
 * edited(). The copy is fetched through `draft_` each time and no pointer to it is kept, so its
 * owner may replace it and then call sync(). Since sync() sets the same controls that write the
 * copy, it silences or avoids their signals; otherwise showing a theme would count as editing it.
 */
#include "settings/ThemeEditorControls.h"

#include "settings/ColorWell.h"
#include "themes/ThemePaint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace vesmor {

using namespace ThemeEditor;

namespace {

constexpr int readoutWidth = 44;
constexpr int chartColumns = 4;

// The control of one row, found by what the row edits.
template <typename Row, typename Key, typename Control>
Control* controlOf(const QList<Row>& rows, Key Row::*key, Key value, Control* Row::*control)
{
    for (const Row& row : rows) {
        if (row.*key == value)
            return row.*control;
    }
    // Callers get null for a key that has no row, so the public lookups built on this can return
    // null too.
    return nullptr;
}

int sliderPosition(const StrengthRow& row, double value)
{
    // The row's bounds must differ, or this divides by zero. With bounds 0 and 0.5, a value of 0.2
    // is a share of 0.4 and position 400; a value of 0.6 would be 1200 and is held at 1000.
    const double share = (value - row.minimum) / (row.maximum - row.minimum);
    return std::clamp(
        int(std::lround(share * ThemeEditorControls::sliderSteps)), 0, ThemeEditorControls::sliderSteps);
}

double sliderValue(const StrengthRow& row, int position)
{
    // Weighted so that the ends of the slider give the bounds exactly.
    const double share = double(position) / ThemeEditorControls::sliderSteps;
    return row.minimum * (1 - share) + row.maximum * share;
}

const StrengthRow& rowSpec(Strength field)
{
    for (const StrengthRow& row : strengthRows()) {
        if (row.field == field)
            return row;
    }
    // A field without a row borrows the first row's bounds, so the list must not be empty.
    return strengthRows().front();
}

} // namespace

// The widgets belong to `parent`, while the connections use this object as their context and end
// with it. `draft` must already work during construction, because sync() calls it at the end.
ThemeEditorControls::ThemeEditorControls(std::function<Theme&()> draft, QWidget* parent)
    : QObject(parent)
    , draft_(std::move(draft))
    , parent_(parent)
{
    name_ = new QLineEdit(parent);
    name_->setObjectName(QStringLiteral("themeName"));
    name_->setPlaceholderText(namePlaceholder);
    name_->setAccessibleName(namePlaceholder);
    // textEdited() fires only for the user's typing, not for setText(), so sync() can fill the
    // field without blocking signals.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_().name = text;
        changed();
    });

    appearance_ = new QWidget(parent);
    auto* picker = new QHBoxLayout(appearance_);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->setSpacing(0);
    picker->addWidget(new QLabel(appearanceLabel, appearance_));
    picker->addSpacing(12);
    appearanceButtons_ = new QButtonGroup(this);
    appearanceButtons_->setExclusive(true);
    for (const AppearanceChoice& choice : appearanceChoices()) {
        auto* segment = new QPushButton(choice.label, appearance_);
        segment->setCheckable(true);
        // The stored value travels with the button as a property, so the label is free to differ
        // from what the theme keeps.
        segment->setProperty("appearanceValue", choice.value);
        segment->setAccessibleName(appearanceLabel + QStringLiteral(": ") + choice.label);
        segment->setMinimumWidth(96);
        appearanceButtons_->addButton(segment);
        picker->addWidget(segment);
    }
    picker->addStretch();
    connect(appearanceButtons_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* segment) {
        draft_().appearance = segment->property("appearanceValue").toString();
        changed();
    });

    // group() finds a box by its enumerator's number, so this order has to match the order of the
    // enumerators. All groups must exist before sync(), which uses their switches and the chart
    // grid without checking for null.
    for (Group group : {Group::colors, Group::layout, Group::tint, Group::chart})
        groups_.append(makeGroup(group, parent));
    sync();
}

QGroupBox* ThemeEditorControls::makeGroup(Group group, QWidget* parent)
{
    auto* box = new QGroupBox(groupTitle(group), parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6 + 4, 6 + 4, 6 + 4, 6 + 2);
    column->setSpacing(8);
    // Colour rows come first, then strength rows, each in the order of its table; the switch below
    // adds what only one group has.
    for (const ColorRow& row : colorRows()) {
        if (row.group == group)
            column->addWidget(makeColorRow(row, box));
    }
    for (const StrengthRow& row : strengthRows()) {
        if (row.group == group)
            column->addWidget(makeStrengthRow(row, box));
    }
    switch (group) {
    case Group::colors:
        strongSecondary_ = makeSwitch(strongSecondaryTextLabel, &Theme::strongSecondaryText, box);
        column->addWidget(strongSecondary_);
        break;
    case Group::layout:
        // The switches come before the banner and sidebar colours.
        pills_ = makeSwitch(categoryPillsLabel, &Theme::categoryPills, box);
        cards_ = makeSwitch(summaryCardsLabel, &Theme::summaryCards, box);
        column->insertWidget(0, pills_);
        column->insertWidget(1, cards_);
        break;
    case Group::tint:
        break;
    case Group::chart: {
        standardChart_ = new QCheckBox(standardChartColorsLabel, box);
        column->addWidget(standardChart_);
        connect(standardChart_, &QCheckBox::toggled, this, [this](bool on) {
            setUsesStandardChartColors(draft_(), on);
            changed();
        });
        // The grid starts empty; syncChartWells() fills it once the number of chart colours is
        // known.
        chartGrid_ = new QWidget(box);
        chartLayout_ = new QGridLayout(chartGrid_);
        chartLayout_->setContentsMargins(0, 0, 0, 0);
        chartLayout_->setHorizontalSpacing(10);
        chartLayout_->setVerticalSpacing(8);
        column->addWidget(chartGrid_);
        break;
    }
    }
    return box;
}

QWidget* ThemeEditorControls::makeColorRow(const ColorRow& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* well = new ColorWell(row.label, line);
    auto* label = new QLabel(row.label, line);
    label->setBuddy(well);
    auto* off = new QCheckBox(row.offLabel, line);
    off->setAccessibleName(offAccessibleLabel(row));
    layout->addWidget(well);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(off);
    // The handlers outlive this call, so they capture the role by value and look up the row again
    // when they need it.
    const ColorRole role = row.role;
    connect(well, &ColorWell::picked, this, [this, role](const QColor& color) {
        colorField(draft_(), role) = ThemePaint::themeColor(color);
        changed();
    });
    connect(off, &QCheckBox::toggled, this, [this, role](bool isOff) {
        setOff(draft_(), role, isOff, fallback(colorRow(role)));
        changed();
    });
    colorRows_.append({role, line, well, off});
    return line;
}

QWidget* ThemeEditorControls::makeStrengthRow(const StrengthRow& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(row.label, line));
    auto* slider = new QSlider(Qt::Horizontal, line);
    slider->setRange(0, sliderSteps);
    // One arrow key press moves the slider by 10 of its 1000 positions, 1% of the range, and a
    // page step by 100, or 10%.
    slider->setSingleStep(sliderSteps / 100);
    slider->setPageStep(sliderSteps / 10);
    slider->setAccessibleName(row.accessibleLabel);
    layout->addWidget(slider, 1);
    auto* readout = new QLabel(line);
    // A fixed width keeps the slider from changing length as the number beside it changes.
    readout->setFixedWidth(readoutWidth);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(readout);
    const Strength field = row.field;
    // The sync() that follows turns the value back into the same position, so the handle stays put
    // under the user's drag.
    connect(slider, &QSlider::valueChanged, this, [this, field](int position) {
        const double value = sliderValue(rowSpec(field), position);
        strengthField(draft_(), field) = value;
        changed();
    });
    strengthRows_.append({field, line, slider, readout});
    return line;
}

// The member pointer lets one handler serve every plain on/off field. The chart's check box is
// made separately because its state is set through setUsesStandardChartColors() rather than one
// bool.
QCheckBox* ThemeEditorControls::makeSwitch(const QString& label, bool Theme::*field, QWidget* parent)
{
    auto* box = new QCheckBox(label, parent);
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        draft_().*field = on;
        changed();
    });
    return box;
}

ThemeColor ThemeEditorControls::fallback(const ColorRow& row)
{
    // A fixed colour wins; otherwise the platform's is read from the palette anew on each call,
    // never cached.
    if (row.fixedFallback)
        return *row.fixedFallback;
    return ThemePaint::themeColor(ThemePaint::platformColor(row.platformFallback, QApplication::palette()));
}

QGroupBox* ThemeEditorControls::group(Group group) const
{
    // value() gives null for a number outside the list instead of asserting.
    return groups_.value(int(group));
}

ColorWell* ThemeEditorControls::well(ColorRole role) const
{
    return controlOf(colorRows_, &ColorRowControls::role, role, &ColorRowControls::well);
}

QCheckBox* ThemeEditorControls::offBox(ColorRole role) const
{
    return controlOf(colorRows_, &ColorRowControls::role, role, &ColorRowControls::off);
}

QAbstractButton* ThemeEditorControls::appearanceButton(const QString& value) const
{
    for (QAbstractButton* button : appearanceButtons_->buttons()) {
        if (button->property("appearanceValue").toString() == value)
            return button;
    }
    return nullptr;
}

QSlider* ThemeEditorControls::strengthSlider(Strength field) const
{
    return controlOf(strengthRows_, &StrengthControls::field, field, &StrengthControls::slider);
}

QLabel* ThemeEditorControls::strengthReadout(Strength field) const
{
    return controlOf(strengthRows_, &StrengthControls::field, field, &StrengthControls::readout);
}

QWidget* ThemeEditorControls::strengthRow(Strength field) const
{
    return controlOf(strengthRows_, &StrengthControls::field, field, &StrengthControls::row);
}

void ThemeEditorControls::changed()
{
    // The controls are brought up to date first, so a listener to edited() finds them already
    // matching the working copy.
    sync();
    Q_EMIT edited();
}

void ThemeEditorControls::sync()
{
    Theme& theme = draft_();
    // While the user types, the name already equals the text and is left alone; setting it again
    // would send the cursor to the end in the middle of a word.
    if (name_->text() != theme.name)
        name_->setText(theme.name);

    // A stored appearance outside the three shows no segment chosen.
    appearanceButtons_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so with exclusivity on, an unknown
    // appearance would leave the previous segment lit. setChecked() does not raise
    // buttonClicked(), so nothing is written back.
    for (QAbstractButton* segment : appearanceButtons_->buttons())
        segment->setChecked(segment->property("appearanceValue").toString() == theme.appearance);
    appearanceButtons_->setExclusive(true);

    for (const ColorRowControls& row : colorRows_) {
        const std::optional<ThemeColor>& field = colorField(theme, row.role);
        const QSignalBlocker quiet(row.off);
        row.off->setChecked(!field);
        row.well->setEnabled(field.has_value());
        row.well->setColor(ThemePaint::color(field.value_or(fallback(colorRow(row.role)))));
    }
    for (const StrengthControls& row : strengthRows_) {
        const double value = strengthField(theme, row.field);
        // Without the blocker, the slider's rounding would get into the theme: with bounds 0 and
        // 1, a stored 0.1234 lands on position 123 and would be written back as 0.123. A value
        // outside the bounds likewise stays as stored until the user moves the slider.
        const QSignalBlocker quiet(row.slider);
        row.slider->setValue(sliderPosition(rowSpec(row.field), value));
        row.readout->setText(ThemeEditor::strengthReadout(value));
        row.row->setVisible(showsStrength(theme, row.field));
    }
    for (auto [box, on] : {std::pair {strongSecondary_, theme.strongSecondaryText},
             std::pair {pills_, theme.categoryPills}, std::pair {cards_, theme.summaryCards},
             std::pair {standardChart_, usesStandardChartColors(theme)}}) {
        // Each toggled() would otherwise write to the working copy, run sync() again from within
        // itself and emit edited().
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    syncChartWells();
}

void ThemeEditorControls::syncChartWells()
{
    // A theme without its own palette counts as an empty list, so its grid is hidden and any
    // earlier wells are deleted.
    const QList<ThemeColor> palette = draft_().palette.value_or(QList<ThemeColor>());
    chartGrid_->setVisible(draft_().palette.has_value());
    // Wells are rebuilt only when their number changes. A picked colour that leaves the count
    // alone therefore does not delete the well whose signal is still being handled.
    if (chartWells_.size() != palette.size()) {
        qDeleteAll(chartWells_);
        chartWells_.clear();
        for (int i = 0; i < palette.size(); ++i) {
            auto* well = new ColorWell(chartColorLabel(i), chartGrid_);
            well->setMinimumWidth(10);
            well->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Wells fill the grid row by row: with four columns, index 5 goes to row 1, column 1,
            // both counted from 0.
            chartLayout_->addWidget(well, i / chartColumns, i % chartColumns);
            // The captured index stays valid because a change in the number of colours replaces
            // all wells.
            connect(well, &ColorWell::picked, this, [this, i](const QColor& color) {
                setChartColor(draft_(), i, ThemePaint::themeColor(color));
                changed();
            });
            chartWells_.append(well);
        }
    }
    // Reused wells need this as well, since a replaced theme may have as many colours but
    // different ones.
    for (int i = 0; i < palette.size(); ++i)
        chartWells_.at(i)->setColor(ThemePaint::color(palette.at(i)));
}

} // namespace vesmor

#pragma once

#include "themes/ThemeEditor.h"

#include <QList>
#include <QObject>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace vesmor {

class ColorWell;

// The controls that change a working copy of a theme: its name, appearance, colours with their
// strengths, layout switches, window tint and chart colours. Each writes the working copy the
// moment it changes and says so with edited(); nothing is saved here. The pane places the
// widgets in its editor column and calls sync() whenever the working copy was replaced.
class ThemeEditorControls : public QObject {
    Q_OBJECT
public:
    // `draft` hands out the working copy each time it is needed (it may be replaced as a whole).
    ThemeEditorControls(std::function<Theme&()> draft, QWidget* parent);

    QLineEdit* nameField() const { return name_; }
    QWidget* appearancePicker() const { return appearance_; }
    QGroupBox* group(ThemeEditor::Group group) const;

    // One optional colour row: the well and the check box that is on while the field is unset.
    ColorWell* well(ThemeEditor::ColorRole role) const;
    QCheckBox* offBox(ThemeEditor::ColorRole role) const;
    QAbstractButton* appearanceButton(const QString& value) const;
    QSlider* strengthSlider(ThemeEditor::Strength field) const;
    QLabel* strengthReadout(ThemeEditor::Strength field) const;
    QWidget* strengthRow(ThemeEditor::Strength field) const;
    QCheckBox* strongSecondaryText() const { return strongSecondary_; }
    QCheckBox* categoryPills() const { return pills_; }
    QCheckBox* summaryCards() const { return cards_; }
    QCheckBox* standardChartColors() const { return standardChart_; }
    QList<ColorWell*> chartWells() const { return chartWells_; }

    // Shows the working copy as it is now.
    void sync();

    // The stand-in colour of a row while its field is unset.
    static ThemeColor fallback(const ThemeEditor::ColorRow& row);

    // Slider positions: the whole range in this many steps, fine enough to count as continuous.
    static constexpr int sliderSteps = 1000;

Q_SIGNALS:
    void edited();

private:
    struct ColorRowControls {
        ThemeEditor::ColorRole role;
        QWidget* row;
        ColorWell* well;
        QCheckBox* off;
    };
    struct StrengthControls {
        ThemeEditor::Strength field;
        QWidget* row;
        QSlider* slider;
        QLabel* readout;
    };

    QWidget* makeColorRow(const ThemeEditor::ColorRow& row, QWidget* parent);
    QWidget* makeStrengthRow(const ThemeEditor::StrengthRow& row, QWidget* parent);
    QCheckBox* makeSwitch(const QString& label, bool Theme::*field, QWidget* parent);
    QGroupBox* makeGroup(ThemeEditor::Group group, QWidget* parent);
    void syncChartWells();
    void changed();

    std::function<Theme&()> draft_;
    QWidget* parent_;
    QLineEdit* name_;
    QWidget* appearance_;
    QButtonGroup* appearanceButtons_;
    QList<QGroupBox*> groups_;
    QList<ColorRowControls> colorRows_;
    QList<StrengthControls> strengthRows_;
    QCheckBox* strongSecondary_ = nullptr;
    QCheckBox* pills_ = nullptr;
    QCheckBox* cards_ = nullptr;
    QCheckBox* standardChart_ = nullptr;
    QWidget* chartGrid_ = nullptr;
    QGridLayout* chartLayout_ = nullptr;
    QList<ColorWell*> chartWells_;
};

} // namespace vesmor

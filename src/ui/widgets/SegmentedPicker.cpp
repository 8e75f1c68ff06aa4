/*
 * Builds a checkable button per option and leaves the choice to an exclusive QButtonGroup, using
 * each option's position as its button id. A click is passed on as chosen, while setCurrent
 * changes the choice without emitting it.
 */
#include "widgets/SegmentedPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace vesmor {

SegmentedPicker::SegmentedPicker(const QString& name, const QStringList& options, QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString& option : options) {
        auto* button = new QPushButton(option, this);
        button->setCheckable(true);
        button->setAccessibleName(name + QStringLiteral(": ") + option);
        button->setMinimumWidth(0);
        // The group's size before the button is added serves as its id, so ids run from 0 in the
        // order of options.
        group_->addButton(button, int(group_->buttons().size()));
        row->addWidget(button, 1);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) { Q_EMIT chosen(index); });
}

int SegmentedPicker::current() const
{
    // This is -1 when no option is chosen.
    return group_->checkedId();
}

void SegmentedPicker::setCurrent(int index)
{
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    // A value that is none of the options shows no option chosen.
    if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QPushButton* SegmentedPicker::segment(int index) const
{
    return qobject_cast<QPushButton*>(group_->button(index));
}

} // namespace vesmor

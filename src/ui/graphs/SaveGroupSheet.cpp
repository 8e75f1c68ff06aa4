/*
 * Builds a small form that takes a group name and hands it to the caller's callback. Each edit
 * decides anew whether Save is enabled, while Return in the field and the Save button both end in
 * save(). The sheet goes away on Cancel or when the callback returns true.
 */
#include "graphs/SaveGroupSheet.h"

#include "graphs/GraphPrefs.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

SaveGroupSheet::SaveGroupSheet(int selectedCount, Commit commit, QWidget* parent)
    : QWidget(parent)
    , commit_(std::move(commit))
{
    setObjectName(QStringLiteral("saveGroupSheet"));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(QStringLiteral("Save %1 selected accounts as a group").arg(selectedCount), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    setTextStyle(title, TextStyle::title3);
    column->addWidget(title);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("groupName"));
    name_->setPlaceholderText(QStringLiteral("Group name (e.g. Harbor Brokerage)"));
    column->addWidget(name_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // Save follows GraphPrefs::groupName's idea of an empty name, not the raw text. Return
    // bypasses this state, so `commit` can still receive a name the button would have refused.
    const auto refresh = [this] { save_->setEnabled(!GraphPrefs::groupName(name_->text()).isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, refresh);
    connect(name_, &QLineEdit::returnPressed, this, &SaveGroupSheet::save);
    connect(save_, &QPushButton::clicked, this, &SaveGroupSheet::save);
    connect(cancel, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    // textChanged reports only later edits, so the button's first state is set here.
    refresh();
    name_->setFocus();
}

void SaveGroupSheet::save()
{
    // Calling an empty std::function would throw, hence the first test. On false the sheet stays
    // open with its text, ready for another try.
    if (commit_ && commit_(name_->text()))
        dialogDismiss(this);
}

} // namespace vesmor

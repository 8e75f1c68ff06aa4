/*
 * Keeps a date option and two dates, and mirrors them in a combo box and two date fields. User
 * input flows from the controls into the members and then out through changed(). setValues() goes
 * the other way: it stores the values and showValues() writes them to the controls, with showing_
 * raised so that nothing is announced.
 */
#include "widgets/DateFilterMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace vesmor {

namespace {

QDateEdit* dateField(const QString& name, QWidget* parent)
{
    auto* field = new QDateEdit(parent);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    field->setAccessibleName(name);
    field->setToolTip(name);
    return field;
}

} // namespace

DateFilterMenu::DateFilterMenu(QWidget* parent)
    : QWidget(parent)
    , picker_(new QComboBox(this))
    , fromField_(dateField(QStringLiteral("From date"), this))
    , toLabel_(new QLabel(QStringLiteral("to"), this))
    , toField_(dateField(QStringLiteral("To date"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    picker_->setObjectName(QStringLiteral("dateRange"));
    picker_->setAccessibleName(QStringLiteral("Date range"));
    picker_->setToolTip(QStringLiteral("Date range"));
    picker_->setFixedWidth(150);
    const QList<QList<DateOption>>& sections = DateOptions::sections();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0)
            picker_->insertSeparator(picker_->count());
        for (DateOption option : sections.at(i))
            picker_->addItem(DateOptions::rawValue(option), int(option));
    }
    row->addWidget(picker_);
    row->addWidget(fromField_);
    row->addWidget(toLabel_);
    row->addWidget(toField_);

    connect(picker_, &QComboBox::activated, this, [this](int index) {
        // An entry without data names no option, and choosing the current option again is no
        // change; both end here without a signal.
        const QVariant value = picker_->itemData(index);
        if (!value.isValid() || DateOption(value.toInt()) == option_)
            return;
        option_ = DateOption(value.toInt());
        showValues();
        Q_EMIT changed();
    });
    // Reads both fields whichever one was edited, so the pair stays as shown.
    const auto dateEdited = [this] {
        if (showing_)
            return;
        from_ = fromField_->date();
        to_ = toField_->date();
        Q_EMIT changed();
    };
    connect(fromField_, &QDateEdit::dateChanged, this, dateEdited);
    connect(toField_, &QDateEdit::dateChanged, this, dateEdited);
    showValues();
}

void DateFilterMenu::setValues(DateOption option, const QDate& from, const QDate& to)
{
    option_ = option;
    from_ = from;
    to_ = to;
    showValues();
}

void DateFilterMenu::showValues()
{
    // setDate() emits dateChanged. Unguarded, filling the first field would run dateEdited, which
    // would overwrite to_ with the old date still in the second field. The picker needs no guard,
    // as activated comes only from the user.
    showing_ = true;
    picker_->setCurrentIndex(picker_->findData(int(option_)));
    fromField_->setDate(from_);
    toField_->setDate(to_);
    const bool custom = option_ == DateOption::custom;
    fromField_->setVisible(custom);
    toLabel_->setVisible(custom);
    toField_->setVisible(custom);
    showing_ = false;
}

} // namespace vesmor

/*
 * Makes small sheets that show a title, the account's name and a Close button. Both makers go
 * through placeholder and differ in the title they pass. The sheet comes back hidden and without a
 * parent, so the caller has to show it and take ownership.
 */
#include "widgets/Sheets.h"

#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor::Sheets {

namespace {

// A sheet that names the dialog it stands for and closes again.
QWidget* placeholder(const QString& title, const QString& subject = {})
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("placeholderSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* heading = new QLabel(title, sheet);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setTextFormat(Qt::PlainText);
    setTextStyle(heading, TextStyle::title2);
    column->addWidget(heading);
    if (!subject.isEmpty()) {
        auto* about = new QLabel(subject, sheet);
        // An account name may contain characters such as < or &, which plain text shows as typed
        // instead of reading them as markup.
        about->setTextFormat(Qt::PlainText);
        column->addWidget(about);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), sheet);
    close->setObjectName(QStringLiteral("closeSheet"));
    QObject::connect(close, &QPushButton::clicked, sheet, [sheet] { dialogDismiss(sheet); });
    row->addWidget(close);
    // The row is created without a parent; adding it to the column is what gives it an owner.
    column->addLayout(row);
    sheet->setMinimumWidth(360);
    return sheet;
}

} // namespace

QWidget* accountSettings(ContentView&, const Account& account)
{
    return placeholder(QStringLiteral("Account Settings"), account.name);
}

QWidget* renameAccount(ContentView&, const Account& account)
{
    return placeholder(QStringLiteral("Rename Account"), account.name);
}

} // namespace vesmor::Sheets

/*
 * Builds the widgets that the manager dialogs share: named buttons, the title row with its filter
 * field, and the delete confirmation with the sheet that presents it. The functions keep no state
 * between calls; what a dialog needs later is captured by its connections. A manager passes
 * deleteSheet a builder, which normally returns the widget made by deleteConfirmation. Pressing
 * Delete or Cancel there dismisses the dialog, and the sheet's change to not shown then runs the
 * manager's clean-up.
 */
#include "categories/ManagerParts.h"

#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor::ManagerParts {

QPushButton* button(QWidget* parent, const QString& title, const QString& name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* header(QWidget* manager, QVBoxLayout*& column, const QString& title, const QString& filterName,
    const QString& hint)
{
    // Hands the new layout back through the reference, so the caller adds its own widgets below
    // the hint.
    column = new QVBoxLayout(manager);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* row = new QHBoxLayout;
    auto* heading = new QLabel(title, manager);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    setTextStyle(heading, TextStyle::title2);
    row->addWidget(heading);
    row->addStretch();
    auto* filter = new QLineEdit(manager);
    filter->setObjectName(filterName);
    filter->setPlaceholderText(QStringLiteral("Filter"));
    filter->setClearButtonEnabled(true);
    filter->setFixedWidth(180);
    row->addWidget(filter);
    column->addLayout(row);

    auto* note = new QLabel(hint, manager);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    setTextStyle(note, TextStyle::caption);
    setTextRole(note, TextRole::secondary);
    column->addWidget(note);
    return filter;
}

QWidget* deleteConfirmation(const QString& name, const QString& question, const QString& explanation,
    QLayout* extra, std::function<void()> onDelete)
{
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    sheet->setFixedWidth(420);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* title = new QLabel(question, sheet);
    title->setObjectName(QStringLiteral("sheetTitle"));
    // The question can quote a name the user typed, so a tag called <b>x</b> must appear literally
    // instead of as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(title, TextStyle::title3);
    column->addWidget(title);
    auto* text = new QLabel(explanation, sheet);
    text->setObjectName(QStringLiteral("deleteExplanation"));
    text->setWordWrap(true);
    column->addWidget(text);
    if (extra)
        column->addLayout(extra);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = button(sheet, QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    auto* remove = button(sheet, QStringLiteral("Delete"), QStringLiteral("confirmDelete"));
    remove->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { dialogDismiss(sheet); });
    // The callback moves into the connection, because the button is clicked long after this
    // function has returned.
    QObject::connect(remove, &QPushButton::clicked, sheet, [sheet, onDelete = std::move(onDelete)] {
        onDelete();
        // The store's alert says why a delete did not go through; the dialog closes either way.
        dialogDismiss(sheet);
    });
    return sheet;
}

MovableSheet* deleteSheet(QWidget* manager, std::function<QWidget*()> build, std::function<void()> forget)
{
    // The builder takes no argument, so the sheet's item is dropped here and serves only to
    // request a presentation.
    auto* sheet = new MovableSheet(manager, [build = std::move(build)](const QVariant&) { return build(); });
    QObject::connect(
        sheet, &MovableSheet::presentedChanged, manager, [forget = std::move(forget)](bool shown) {
            // The signal also reports the sheet appearing, when the pending row is still needed.
            if (!shown)
                forget();
        });
    return sheet;
}

} // namespace vesmor::ManagerParts

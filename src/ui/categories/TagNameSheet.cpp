/*
 * Lets the user type a tag name and passes it to the store, either as a new tag or as the
 * replacement for an existing one. Whether original_ holds a name decides the title, the hint, the
 * button text and the store call. The button and the Return key both end in save, which reports
 * the trimmed name to the owner and dismisses the sheet only after the store call succeeds.
 */
#include "categories/TagNameSheet.h"

#include "categories/TagListing.h"
#include "categories/TagManagement.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

TagNameSheet::TagNameSheet(
    AppStore& store, const std::optional<QString>& original, OnDone onDone, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , original_(original)
    , onDone_(std::move(onDone))
{
    setObjectName(QStringLiteral("tagNameSheet"));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* title = new QLabel(original_ ? QStringLiteral("Rename Tag") : QStringLiteral("New Tag"), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    setTextStyle(title, TextStyle::title3);
    column->addWidget(title);

    name_ = new QLineEdit(original_.value_or(QString()), this);
    name_->setObjectName(QStringLiteral("tagName"));
    name_->setPlaceholderText(QStringLiteral("Tag name"));
    column->addWidget(name_);

    if (original_) {
        auto* hint
            = new QLabel(QStringLiteral("Every transaction using this tag is updated. Using the name of an "
                                        "existing tag merges them."),
                this);
        hint->setWordWrap(true);
        setTextStyle(hint, TextStyle::caption);
        setTextRole(hint, TextRole::secondary);
        column->addWidget(hint);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    ok_ = new QPushButton(original_ ? QStringLiteral("Rename") : QStringLiteral("Add"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok_);
    column->addLayout(buttons);

    // Blanks alone count as empty, so a text of three spaces leaves the button disabled.
    const auto refresh = [this] { ok_->setEnabled(!name_->text().trimmed().isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, refresh);
    connect(name_, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    // The field got its text before the signal was connected, so the button's first state has to
    // be set by hand.
    refresh();
    name_->setFocus();
    // With the old name selected, typing replaces it at once.
    name_->selectAll();
}

void TagNameSheet::save()
{
    // Return reaches this method without passing the button's enabled state, so the blank test is
    // repeated here.
    const QString typed = name_->text().trimmed();
    if (typed.isEmpty())
        return;
    // A new name of commas and blanks only takes the tag off every row, as a delete does.
    const bool saved = original_ ? rewriteTag(store_, *original_, TagListing::renameReplacement(typed))
                                 : addTag(store_, typed);
    if (!saved)
        return;
    // The callback is optional, and calling an empty std::function would throw.
    if (onDone_)
        onDone_(typed);
    dialogDismiss(this);
}

} // namespace vesmor

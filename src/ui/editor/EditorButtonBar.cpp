/*
 * Lays out the editor's buttons, a reconciled warning, an account label and an error message in
 * one row. The bar decides nothing itself: clicks leave as signals, and the owner passes the
 * resulting state back through showState() and showAccount(). Those two are independent, so a
 * state update leaves the account label as it is.
 */
#include "editor/EditorButtonBar.h"

#include "editor/AttachmentMenu.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vesmor {

namespace {
constexpr int gapBeforeDetails = 60;
constexpr int markSide = 14;
} // namespace

EditorButtonBar::EditorButtonBar(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , clearSplits_(new QPushButton(QStringLiteral("Clear all s&plits"), this))
    , cancel_(new QPushButton(QStringLiteral("&Cancel"), this))
    , save_(new QPushButton(QStringLiteral("&Save"), this))
    , details_(new QPushButton(QStringLiteral("EDIT &DETAILS"), this))
    , attachment_(new AttachmentMenu(store, this))
    , reconciled_(buildReconciledWarning())
    , account_(new QLabel(this))
    , error_(new ValidationMessageView(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    setProminent(save_);
    setProminent(details_);
    QFont small = styledFont(details_->font(), TextStyle::caption);
    small.setWeight(QFont::DemiBold);
    details_->setFont(small);
    // The chevron follows the text.
    details_->setLayoutDirection(Qt::RightToLeft);
    details_->setAccessibleName(QStringLiteral("Edit details"));
    // The chevron is a ready-made icon rather than something painted live, so it has to be made
    // again when the theme changes.
    onThemeRestyle(details_, [this](const Theme&) { paintChevron(); });

    row->addWidget(clearSplits_);
    row->addWidget(cancel_);
    row->addWidget(save_);
    // The layout adds its own spacing of 12 between the two buttons, so 60 - 12 = 48 is inserted
    // to make the whole gap 60.
    row->addSpacing(gapBeforeDetails - row->spacing());
    row->addWidget(details_);
    row->addWidget(attachment_);
    row->addWidget(reconciled_);
    account_->setObjectName(QStringLiteral("editorAccount"));
    // Plain text makes an account name that contains markup appear exactly as written.
    account_->setTextFormat(Qt::PlainText);
    setTextStyle(account_, TextStyle::caption);
    setTextRole(account_, TextRole::secondary);
    // Stays hidden until showAccount() is given a name.
    account_->hide();
    row->addWidget(account_);
    // A shown message takes the free room, so that it stays on one line where it fits; with
    // none, the stretch keeps the items at the left.
    row->addWidget(error_, 1);
    row->addStretch(0);

    connect(clearSplits_, &QPushButton::clicked, this, &EditorButtonBar::clearSplitsClicked);
    connect(cancel_, &QPushButton::clicked, this, &EditorButtonBar::cancelClicked);
    connect(save_, &QPushButton::clicked, this, &EditorButtonBar::saveClicked);
    connect(details_, &QPushButton::clicked, this, &EditorButtonBar::detailsClicked);
    // Starts with the optional items hidden, and draws the first chevron.
    showState(false, false, QString(), false);
}

// Called from the constructor's initializer list, so it may use this as a parent but must not rely
// on members or on the row layout, which does not exist yet.
QWidget* EditorButtonBar::buildReconciledWarning()
{
    auto* warning = new QWidget(this);
    warning->setToolTip(
        QStringLiteral("Changing the date or amount puts the account out of balance with your statement."));
    warning->setAccessibleName(QStringLiteral("Reconciled"));
    // The tooltip is repeated as the description, so that the reason for the warning also reaches
    // users of a screen reader.
    warning->setAccessibleDescription(warning->toolTip());
    auto* row = new QHBoxLayout(warning);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* mark = new QLabel(warning);
    auto* text = new QLabel(QStringLiteral("Reconciled"), warning);
    setTextStyle(text, TextStyle::caption);
    setTextRole(text, TextRole::warning);
    row->addWidget(mark);
    row->addWidget(text);
    // The lambda captures the label by pointer and is registered with that same label below. It
    // reads the pixel ratio on each run, so the glyph is rendered at the resolution of the screen
    // the label is on.
    const auto paintMark = [mark](const Theme& theme) {
        mark->setPixmap(Glyphs::pixmap(QStringLiteral("exclamationmark.triangle.fill"),
            ThemePaint::warning(theme), markSide, mark->devicePixelRatioF()));
    };
    onThemeRestyle(mark, paintMark);
    // Draws the mark at once in the current theme, so that it does not depend on a later restyle.
    paintMark(ThemeStore::shared().effective());
    return warning;
}

// Reads expanded_, so showState() must store the new value before calling this. The arrow points
// up while the details are open and down while they are closed.
void EditorButtonBar::paintChevron()
{
    const QString glyph = expanded_ ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
    details_->setIcon(plateIcon(details_, glyph, 10));
    details_->setIconSize(QSize(10, 10));
}

// An empty name hides the label and clears both texts, so no earlier account lingers for a screen
// reader.
void EditorButtonBar::showAccount(const QString& name)
{
    account_->setText(name.isEmpty() ? QString() : QStringLiteral("In ") + name);
    account_->setAccessibleName(name.isEmpty() ? QString() : QStringLiteral("Account: ") + name);
    account_->setVisible(!name.isEmpty());
}

void EditorButtonBar::showState(bool isSplit, bool reconciled, const QString& errorText, bool expanded)
{
    clearSplits_->setVisible(isSplit);
    reconciled_->setVisible(reconciled);
    error_->setText(errorText);
    error_->setVisible(!errorText.isEmpty());
    // The icon is rebuilt only when the direction changes. The null test covers the first call
    // from the constructor, where the state may already match but no icon has been drawn.
    if (expanded != expanded_ || details_->icon().isNull()) {
        expanded_ = expanded;
        paintChevron();
    }
}

} // namespace vesmor

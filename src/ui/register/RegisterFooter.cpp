/*
 * Lays out a row of command buttons around a selection total that starts hidden, and shows the
 * buttons' captions only while the bar is wide enough for them. A resize and a change of the
 * selection total both end in the same check, which adds up the width the bar would need with
 * captions and compares it with the width it has. The buttons' clicks are not handled here; other
 * code reaches the buttons through the accessors and connects them.
 */
#include "register/RegisterFooter.h"

#include "core/Money.h"
#include "themes/ThemedText.h"
#include "widgets/BarButton.h"
#include "widgets/Typography.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The title serves as both caption and tooltip, so a button reduced to its picture can still be
// identified by hovering.
BarButton* imageButton(BarIcon icon, const QString& title, QWidget* parent)
{
    auto* button = new BarButton(icon, title, 56, 1, parent);
    button->setLook({30, TextStyle::caption, 0.35, true});
    button->setToolTip(title);
    return button;
}

BarButton* symbolButton(const QString& glyph, const QString& title, QWidget* parent)
{
    auto* button = new BarButton(glyph, title, 52, parent);
    button->setLook({30, TextStyle::caption, 0.35, false});
    button->setToolTip(title);
    return button;
}

} // namespace

// The two labels are created as children of total_, so total_ must stay declared before them in
// the class: members are initialised in order of declaration.
RegisterFooter::RegisterFooter(QWidget* parent)
    : QWidget(parent)
    , edit_(imageButton(BarIcon::edit, QStringLiteral("Edit"), this))
    , split_(imageButton(BarIcon::split, QStringLiteral("Split"), this))
    , reconcile_(imageButton(BarIcon::reconcile, QStringLiteral("Reconcile"), this))
    , new_(imageButton(BarIcon::newTransaction, QStringLiteral("New"), this))
    , schedule_(symbolButton(QStringLiteral("clock"), QStringLiteral("Schedule"), this))
    , paid_(symbolButton(QStringLiteral("checkmark.circle"), QStringLiteral("Paid"), this))
    , print_(imageButton(BarIcon::print, QStringLiteral("Print"), this))
    , delete_(imageButton(BarIcon::deleteTransaction, QStringLiteral("Delete"), this))
    , total_(new QWidget(this))
    , totalCount_(new QLabel(total_))
    , totalAmount_(new QLabel(total_))
{
    setObjectName(QStringLiteral("registerFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    for (BarButton* button : {edit_, split_, reconcile_, new_})
        row->addWidget(button, 0, Qt::AlignTop);
    // This stretch and the one after Paid share the spare width equally, so Schedule and Paid
    // float between the outer groups.
    row->addStretch(1);
    row->addWidget(schedule_, 0, Qt::AlignTop);
    row->addWidget(paid_, 0, Qt::AlignTop);
    row->addStretch(1);

    total_->setObjectName(QStringLiteral("selectionTotal"));
    auto* lines = new QVBoxLayout(total_);
    lines->setContentsMargins(12, 0, 12, 0);
    lines->setSpacing(2);
    setTextStyle(totalCount_, TextStyle::caption);
    setTextRole(totalCount_, TextRole::secondary);
    totalCount_->setAlignment(Qt::AlignRight);
    QFont amount = styledFont(totalAmount_->font(), TextStyle::title3);
    amount.setWeight(QFont::DemiBold);
    totalAmount_->setFont(amount);
    totalAmount_->setAlignment(Qt::AlignRight);
    lines->addWidget(totalCount_);
    lines->addWidget(totalAmount_);
    row->addWidget(total_, 0, Qt::AlignTop);
    total_->hide();

    row->addWidget(print_, 0, Qt::AlignTop);
    row->addWidget(delete_, 0, Qt::AlignTop);
}

// Drives both the width sum and the switch of captions. A button added to the row but not to this
// list would be missed by both.
QList<BarButton*> RegisterFooter::buttons() const
{
    return {edit_, split_, reconcile_, new_, schedule_, paid_, print_, delete_};
}

// Adds margins, button widths and one spacing between neighbouring items. Without the total there
// are 8 buttons and 2 stretches, so 9 gaps of 14 px and margins of 32 px make 158 px before any
// button is counted.
int RegisterFooter::widthNeeded(bool labelled) const
{
    const auto* row = static_cast<const QBoxLayout*>(layout());
    const QMargins margins = row->contentsMargins();
    int width = margins.left() + margins.right();
    int items = 2; // the two stretches between the groups of buttons
    for (const BarButton* button : buttons()) {
        width += labelled ? button->labelledSize().width() : button->compactSize().width();
        ++items;
    }
    // isHidden() tells whether the total itself was hidden, so the sum is also right before the
    // bar is first shown, when isVisible() would still be false.
    if (!total_->isHidden()) {
        width += total_->sizeHint().width();
        ++items;
    }
    return width + (items - 1) * row->spacing();
}

QSize RegisterFooter::minimumSizeHint() const
{
    return {widthNeeded(false), QWidget::minimumSizeHint().height()};
}

// All buttons change together, and a bar exactly as wide as needed keeps its captions.
void RegisterFooter::fitCaptions()
{
    // The selection's count and total are what the user reads here; the buttons' captions give
    // way to them first, and come back once the bar is wide enough for both.
    const bool compact = widthNeeded(true) > width();
    for (BarButton* button : buttons())
        button->setCompact(compact);
}

void RegisterFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitCaptions();
}

// Visibility and texts are set before the captions are fitted, because the width sum reads both.
// When hiding, count and cents are ignored, and the freed room may bring the captions back.
void RegisterFooter::showSelectionTotal(bool shown, int count, std::optional<qint64> cents)
{
    total_->setVisible(shown);
    if (!shown) {
        fitCaptions();
        return;
    }
    totalCount_->setText(QStringLiteral("%1 selected").arg(count));
    const QString amount = cents ? Money::formatWithSymbol(*cents) : Money::formatTotal(std::nullopt);
    totalAmount_->setText(amount);
    // A missing total takes the primary colour, as zero does.
    setTextRole(totalAmount_,
        cents && *cents < 0       ? TextRole::negative
            : cents && *cents > 0 ? TextRole::positive
                                  : TextRole::primary);
    total_->setAccessibleName(QStringLiteral("%1 transactions selected, total %2").arg(count).arg(amount));
    QAccessibleEvent changed(total_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    fitCaptions();
}

void RegisterFooter::paintEvent(QPaintEvent*)
{
    // The bar behind the buttons, a shade off the page, with a line above it.
    QPainter painter(this);
    QColor bar = palette().color(QPalette::WindowText);
    bar.setAlphaF(0.04f);
    painter.fillRect(rect(), bar);
    QColor rule = palette().color(QPalette::WindowText);
    // Drawn over the tint, so the top pixel row carries both: 1 - 0.96 × 0.86, about 17% of the
    // text colour.
    rule.setAlphaF(0.14f);
    painter.fillRect(QRect(0, 0, width(), 1), rule);
}

} // namespace vesmor

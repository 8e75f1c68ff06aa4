/*
 * Builds the whole page in its constructor: one centred column holding a drawn mark, wrapped
 * texts, two buttons and a status line. Clicks leave the page as signals, so what they start is
 * decided by whoever connects to them. The status line follows the store, filled once during
 * construction and then on every statusMessageChanged.
 */
#include "window/WelcomeView.h"

#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The large dollar sign at the top, in the secondary text colour of the page.
class DollarMark : public QWidget {
public:
    explicit DollarMark(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        // paintEvent draws into rect(), so this size is also the size of the symbol.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Looked up on every paint and not kept, so a repaint after a theme change already uses
        // the new colour.
        const QColor color = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
        Glyphs::paint(painter, QRectF(rect()), QStringLiteral("dollarsign.circle"), color);
    }
};

QLabel* centredText(const QString& text, TextStyle style, TextRole role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setTextStyle(label, style);
    setTextRole(label, role);
    return label;
}

} // namespace

WelcomeView::WelcomeView(AppStore& store, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeView"));
    // The texts wrap within a column of readable width, centred in the page.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* body = new QWidget(this);
    body->setMaximumWidth(560);
    outer->addStretch();
    // The body takes the width first, up to its maximum of 560, and the two stretches share what
    // is left. A page 1000 wide has 952 inside the margins, which leaves about 196 free on each
    // side.
    outer->addWidget(body, 1);
    outer->addStretch();

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addStretch();
    column->addWidget(new DollarMark(body), 0, Qt::AlignHCenter);
    column->addWidget(centredText(QStringLiteral("Vesmor"), TextStyle::largeTitle, TextRole::primary, body));
    column->addWidget(
        centredText(QStringLiteral("by Kelmarrow"), TextStyle::title3, TextRole::secondary, body));
    column->addWidget(
        centredText(QStringLiteral("This file is empty. Start by adding an account, or bring in your "
                                   "data from Quicken."),
            TextStyle::body, TextRole::secondary, body));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    add_ = new QPushButton(QStringLiteral("Add an Account…"), body);
    add_->setDefault(true);
    add_->setMinimumHeight(32);
    setProminent(add_);
    import_ = new QPushButton(QStringLiteral("Import QMTF or QIF File…"), body);
    import_->setMinimumHeight(32);
    buttons->addWidget(add_);
    buttons->addWidget(import_);
    buttons->addStretch();
    column->addLayout(buttons);

    column->addWidget(
        centredText(QStringLiteral("After you add an account, use Download Transactions in the toolbar "
                                   "to bring in a file from your bank."),
            TextStyle::callout, TextRole::secondary, body));

    status_ = centredText(QString(), TextStyle::body, TextRole::secondary, body);
    status_->setObjectName(QStringLiteral("welcomeStatus"));
    // QLabel otherwise guesses the format, and a message with something like <b> in it would be
    // rendered as markup.
    status_->setTextFormat(Qt::PlainText);
    column->addWidget(status_);
    column->addStretch();

    connect(add_, &QPushButton::clicked, this, &WelcomeView::addAccountRequested);
    connect(import_, &QPushButton::clicked, this, &WelcomeView::importRequested);
    connect(&store, &AppStore::statusMessageChanged, this, &WelcomeView::showStatus);
    // The signal reports later changes only, so a message set before this page existed is fetched
    // here. It needs status_, which is why it comes last.
    showStatus(store.statusMessage());
}

void WelcomeView::showStatus(const QString& text)
{
    status_->setText(text);
    // A hidden label takes no room in the column, so the rest stays centred without a gap.
    status_->setVisible(!text.isEmpty());
}

} // namespace vesmor

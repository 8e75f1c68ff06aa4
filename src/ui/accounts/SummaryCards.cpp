/*
 * Shows four figures of one account as tinted cards in a row. Two sources feed them: the summary,
 * which refresh fetches and keeps, and the account's balance, which showFigures asks the store for
 * each time it fills the cards. Store signals start one or the other, and refresh ends in
 * showFigures once it has a new summary. Colours are not stored but derived from the current theme
 * when needed.
 */
#include "accounts/SummaryCards.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "database/BesideReading.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace vesmor {

namespace {

enum class CardColor { info, accent, positive, warning };

// One card: three lines of text on a wash of its colour, with a bar of the colour along its
// leading edge.
class SummaryCard : public QWidget {
public:
    SummaryCard(CardColor color, QWidget* parent)
        : QWidget(parent)
        , color_(color)
        , title_(new QLabel(this))
        , amount_(new QLabel(this))
        , note_(new QLabel(this))
    {
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(12, 8, 12, 8);
        lines->setSpacing(3);
        setTextStyle(title_, TextStyle::caption);
        setTextRole(title_, TextRole::secondary);
        QFont figure = styledFont(amount_->font(), TextStyle::title3);
        figure.setWeight(QFont::DemiBold);
        amount_->setFont(figure);
        setTextStyle(note_, TextStyle::caption2);
        setTextRole(note_, TextRole::secondary);
        for (QLabel* label : {title_, amount_, note_}) {
            // Keeps QLabel from guessing the format and treating text that looks like markup as
            // rich text.
            label->setTextFormat(Qt::PlainText);
            lines->addWidget(label);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Mixes with the same washOpacity that paintEvent uses, so the ground reported for the
        // texts follows the wash that is painted.
        setTextGround(this, [this](const Theme&, const QPalette& palette) {
            return ThemePalettes::mix(palette.color(QPalette::Window), tone(), washOpacity);
        });
    }

    // Hides QWidget::show() for calls through SummaryCard; this one fills in the texts and does
    // not change visibility. A zero amount takes the primary colour, as only amounts below zero
    // count as negative.
    void show(const QString& title, qint64 cents, const QString& note)
    {
        title_->setText(title);
        amount_->setText(Money::formatWithSymbol(cents));
        setTextRole(amount_, cents < 0 ? TextRole::negative : TextRole::primary);
        note_->setText(note);
        // Joins the three texts so that assistive tools can announce the card as one item, with
        // the amount as formatted.
        setAccessibleName(title + QStringLiteral(", ") + amount_->text() + QStringLiteral(", ") + note);
        update();
    }

    QList<QLabel*> labels() const { return {title_, amount_, note_}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor color = tone();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor wash = color;
        wash.setAlphaF(float(washOpacity));
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        painter.setBrush(color);
        // The bar stops 8 pixels short of the top and bottom: on a card 60 high it runs from 8 to
        // 52.
        painter.drawRoundedRect(QRectF(0, 8, 4, height() - 16), 2, 2);
    }

private:
    static constexpr double washOpacity = 0.12;

    QColor tone() const
    {
        // Read afresh on each call, so a repaint is enough to take up a new theme.
        const Theme theme = ThemeStore::shared().effective();
        switch (color_) {
        case CardColor::info:
            return ThemePaint::info(theme);
        case CardColor::accent:
            return ThemePaint::accent(theme, palette());
        case CardColor::positive:
            return ThemePaint::positive(theme);
        case CardColor::warning:
            return ThemePaint::warning(theme);
        }
        return ThemePaint::info(theme);
    }

    CardColor color_;
    QLabel* title_;
    QLabel* amount_;
    QLabel* note_;
};

} // namespace

SummaryCards::SummaryCards(AppStore& store, qint64 accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
{
    setObjectName(QStringLiteral("summaryCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 8);
    row->setSpacing(12);
    // The order here fixes the indexes that showFigures uses: 0 info, 1 accent, 2 positive, 3
    // warning.
    for (CardColor color : {CardColor::info, CardColor::accent, CardColor::positive, CardColor::warning}) {
        auto* card = new SummaryCard(color, this);
        row->addWidget(card, 1, Qt::AlignVCenter);
        cards_ << card;
    }
    connect(&store_, &AppStore::revisionChanged, this, &SummaryCards::refresh);
    // A change of accounts can alter the balance, which is not part of the summary, so the cards
    // are refilled without asking for a new summary.
    connect(&store_, &AppStore::accountsChanged, this, &SummaryCards::showFigures);
    connect(&store_, &AppStore::readingBesideFinished, this, &SummaryCards::refresh);
    onThemeRestyle(this, [this](const Theme&) { update(); });
    // Fills the cards at once, since refresh leaves them untouched when no summary is at hand yet.
    showFigures();
    refresh();
}

bool SummaryCards::shownFor(const Theme& theme, const std::optional<Account>& account)
{
    return theme.summaryCards && account && !AccountKinds::isValuation(account->kind);
}

QList<QLabel*> SummaryCards::card(int index) const
{
    // The cast holds because the constructor fills the list with SummaryCard objects; the index
    // has to be 0 to 3.
    return static_cast<SummaryCard*>(cards_.at(index))->labels();
}

void SummaryCards::refresh()
{
    // Revision 12 and account 5 give "12|5". While the key stays the same, repeated signals cost
    // no further summary.
    const QString key = QStringLiteral("%1|%2").arg(store_.revision()).arg(accountID_);
    if (key == key_)
        return;
    // A big book's figures are read beside the window; the cards keep the last ones meanwhile.
    const std::optional<AccountSummary> summary = accountSummaryAtHand(store_, accountID_);
    if (!summary)
        return;
    // Stored only once a summary has arrived, so an attempt that came back empty is repeated when
    // the reading finishes.
    key_ = key;
    summary_ = *summary;
    showFigures();
}

void SummaryCards::showFigures()
{
    // The month follows the clock each time the cards are drawn.
    const QString month = QLocale().toString(DateUtil::today(), QStringLiteral("MMM"));
    const std::optional<Account> account = store_.account(accountID_);
    const auto card = [this](int index) { return static_cast<SummaryCard*>(cards_.at(index)); };
    card(0)->show(
        QStringLiteral("Cleared Balance"), summary_.clearedCents, QStringLiteral("Cleared and reconciled"));
    // Comes from the account, not the summary, so it can already be current while the other cards
    // still show the last reading. An account the store does not find shows as zero.
    card(1)->show(QStringLiteral("Today's Balance"), account ? account->balanceCents : 0,
        QStringLiteral("Includes uncleared"));
    card(2)->show(
        QStringLiteral("Money In, ") + month, summary_.inCents, QStringLiteral("This month so far"));
    card(3)->show(
        QStringLiteral("Money Out, ") + month, summary_.outCents, QStringLiteral("This month so far"));
}

} // namespace vesmor

// The insights and budget cards of the Home page: each card as a whole opens its page.

#include "home/CardRows.h"
#include "home/DashButton.h"
#include "home/DashCard.h"
#include "home/HomeCards.h"

#include "budget/BudgetResult.h"
#include "budget/BudgetTypeSummaryView.h"
#include "core/Money.h"
#include "home/HomeTexts.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "widgets/Glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor::HomeCards {

namespace {

// A text with a line picture before it, both in one colour role.
QWidget* iconLabel(const QString& glyph, const QString& text, TextRole role)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(holder);
    auto* label = new QLabel(text, holder);
    // Plain text keeps characters such as < or & in a finding from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextRole(label, role);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    // The picture takes its colour and height from the label's current palette and font, so the
    // label's role has to be set before this first runs. The icon and label are children of
    // `holder`, to which the restyling is tied.
    const auto restyle = [icon, label, glyph](const Theme&) {
        const QColor color = label->palette().color(QPalette::WindowText);
        icon->setPixmap(
            Glyphs::pixmap(glyph, color, label->fontMetrics().height(), icon->devicePixelRatioF()));
    };
    onThemeRestyle(holder, restyle);
    // Gives the icon its picture at once, without waiting for a change of theme. The lambda
    // ignores its argument, so an empty Theme will do.
    restyle(Theme {});
    return holder;
}

// Lays the finished card inside a button, which takes over the card's accessible name and adds
// `hint` as the description. The connection keeps its own copy of `action`, as the caller's
// reference may be gone by the time of a click.
QWidget* wholeCardButton(DashCard* card, const QString& hint, const std::function<void()>& action)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    auto* button = new DashButton(layout);
    button->setAccessibleName(card->accessibleName());
    button->setAccessibleDescription(hint);
    // Maximum lets the button grow no taller than its card asks for, so spare height in the column
    // goes to the stretch below the cards.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
    return button;
}

} // namespace

QWidget* insightsCard(const std::optional<InsightSummary>& summary, const std::function<void()>& openInsights)
{
    auto* card = new DashCard(QStringLiteral("Vesmor Insights"), CardAccent::insights,
        summary ? HomeTexts::insightNote(*summary) : std::nullopt);
    const QStringList lines = summary ? HomeTexts::insightLines(*summary) : QStringList();
    for (const QString& line : lines)
        card->body()->addWidget(iconLabel(QStringLiteral("lightbulb"), line, TextRole::primary));
    // The list of lines is also empty while there is no summary yet, so both are checked: the
    // reassuring line must not appear before the insights have been read.
    if (summary && lines.isEmpty()) {
        QWidget* none = iconLabel(QStringLiteral("checkmark.circle"),
            QStringLiteral("Nothing needs your attention right now"), TextRole::secondary);
        none->setContentsMargins(0, 6, 0, 6);
        card->body()->addWidget(none);
    }
    card->body()->addWidget(CardRows::linkRow(QStringLiteral("Open Insights"), CardAccent::insights));
    QWidget* button = wholeCardButton(card, QStringLiteral("Opens the Insights page"), openInsights);
    button->setObjectName(QStringLiteral("insightsCard"));
    return button;
}

QWidget* budgetCard(const std::optional<BudgetResult>& result, const std::function<void()>& openBudget)
{
    // Checked before any widget is made, so nothing has to be cleaned up on this way out. The
    // caller must test for null before adding the card to its column.
    if (!result || result->sections.isEmpty())
        return nullptr;
    auto* card = new DashCard(
        QStringLiteral("Budget"), CardAccent::budget, result->month.formatted(QStringLiteral("MMMM yyyy")));
    // The row needs at least one cent of expected income: 1 shows it, while 0 or a negative sum
    // leaves only the summary below.
    if (result->expectedIncomeCents >= 1) {
        auto* label = new QLabel(QStringLiteral("Left to budget"));
        setTextRole(label, TextRole::secondary);
        card->body()->addLayout(
            CardRows::row(label, CardRows::total(Money::difference(result->expectedIncomeCents, result->plannedCents), true)));
    }
    auto* summary = new BudgetTypeSummaryView(true);
    summary->setResult(*result);
    summary->setContentsMargins(0, 4, 0, 0);
    // The summary only shows; a click on it opens the Budget page like the rest of the card.
    summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->body()->addWidget(summary);
    card->body()->addWidget(CardRows::linkRow(QStringLiteral("Open Budget"), CardAccent::budget));
    QWidget* button = wholeCardButton(card, QStringLiteral("Opens the Budget page"), openBudget);
    button->setObjectName(QStringLiteral("budgetCard"));
    return button;
}

} // namespace vesmor::HomeCards

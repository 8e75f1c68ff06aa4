#pragma once

#include <QColor>

class QPalette;

namespace vesmor {

// The colours of the Home page's cards.
enum class CardAccent {
    bank,
    credit,
    investment,
    assets,
    liabilities,
    netWorth,
    reminders,
    calendar,
    income,
    debt,
    ratios,
    incomeExpenses,
    insights,
    budget,
    recent,
};

namespace CardAccents {

QColor base(CardAccent accent);
// The accent as drawn: unchanged in a light appearance, moved towards white by `darkLift`
// (0 to 1) in a dark one, so that it keeps its contrast on dark cards.
QColor tone(CardAccent accent, double darkLift, bool dark);
QColor tone(CardAccent accent, double darkLift, const QPalette& palette);

// Lifts of the frame (header tint, leading bar) and of titles and links.
inline constexpr double frameLift = 0.28;
inline constexpr double titleLift = 0.52;

// A card's title and link text: the accent at `titleLift`, deepened or lightened just enough
// to read on the card's panel and on its tinted header.
QColor titleInk(CardAccent accent, const QPalette& palette);

} // namespace CardAccents

} // namespace vesmor

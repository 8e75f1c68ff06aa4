// The ratios card of the Home page.

#include "home/DashCard.h"
#include "home/HomeCards.h"
#include "home/RatioInfoButton.h"

#include "home/HomeRatios.h"
#include "themes/ThemedText.h"
#include "widgets/ReadingBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor::HomeCards {

// Builds the card anew from the rows given, one line per ratio with its name, info button and
// value. No value for the rows means they are still being read and shows a reading bar, while an
// empty list gives a card without lines.
DashCard* ratiosCard(const std::optional<QList<RatioRow>>& rows)
{
    auto* card = new DashCard(
        QStringLiteral("Ratios"), CardAccent::ratios, QStringLiteral("Last 12 months / year to date"));
    if (!rows) {
        card->body()->addWidget(new ReadingBar);
        return card;
    }
    for (const RatioRow& ratio : *rows) {
        auto* line = new QHBoxLayout;
        auto* name = new QLabel(ratio.name);
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name);
        line->addWidget(new RatioInfoButton(ratio.name, ratio.text, ratio.meaning, ratio.lookFor));
        line->addStretch(1);
        auto* value = new QLabel(ratio.value);
        value->setObjectName(QStringLiteral("ratioValue"));
        // A screen reader reaching the value alone hears the ratio's name with it.
        value->setAccessibleName(ratio.name + QStringLiteral(": ") + ratio.value);
        // The colour follows the row's own flag, not the sign of the text shown.
        setTextRole(value, ratio.negative ? TextRole::negative : TextRole::primary);
        line->addWidget(value);
        card->body()->addLayout(line);
    }
    return card;
}

} // namespace vesmor::HomeCards

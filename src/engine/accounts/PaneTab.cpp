/*
 * Holds the tab order and titles in one place. fromTitle() searches all() through title(), so a
 * tab left out of that list could not be found by its text.
 */
#include "accounts/PaneTab.h"

namespace vesmor::PaneTabs {

const QList<PaneTab>& all()
{
    static const QList<PaneTab> tabs {
        PaneTab::transactions, PaneTab::spending, PaneTab::income, PaneTab::balances};
    return tabs;
}

QString title(PaneTab tab)
{
    switch (tab) {
    case PaneTab::transactions:
        return QStringLiteral("Transactions");
    case PaneTab::spending:
        return QStringLiteral("Spending");
    case PaneTab::income:
        return QStringLiteral("Income");
    case PaneTab::balances:
        return QStringLiteral("Balance History");
    }
    return {};
}

std::optional<PaneTab> fromTitle(const QString& text)
{
    for (PaneTab tab : all()) {
        // The match is exact: "spending" in lower case finds nothing.
        if (title(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace vesmor::PaneTabs

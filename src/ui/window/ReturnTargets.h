#pragma once

#include "window/SidebarItem.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The one-shot markers a page leaves in the store before it opens an account for the user, so
// that the account page can lead back to it. Listed in the order of the back buttons.
enum class ReturnTarget { home, scheduled, calendar, insights };

inline size_t qHash(ReturnTarget target, size_t seed = 0) noexcept
{
    return ::qHash(int(target), seed);
}

namespace ReturnTargets {

const QList<ReturnTarget>& all();

QString backLabel(ReturnTarget target); // "Back to Home"
QString tooltip(ReturnTarget target);
// The page going back leads to.
SidebarItem page(ReturnTarget target);

// The account the target names, or nothing when it is not set.
std::optional<qint64> account(const AppStore& store, ReturnTarget target);

// The targets that name the account, in button order.
QList<ReturnTarget> naming(const AppStore& store, qint64 accountID);

// The targets that lead back from the page `selection` shows; none unless it is an account.
QList<ReturnTarget> shownFor(const AppStore& store, const std::optional<SidebarItem>& selection);

// What a change of a window's selection to `selection` does to the targets: the home and
// scheduled ones survive only their own account, the insights one also the insights page,
// and the calendar's is left to the calendar page.
void clearOnNavigation(AppStore& store, const std::optional<SidebarItem>& selection);

} // namespace ReturnTargets

} // namespace vesmor

/*
 * Translates between sidebar pages and the text codes kept in the preferences, and decides which
 * page a window opens on. recordSelection writes the last page both to the theme store, for new
 * windows, and as a code, for the next start. startSelection reads the code back once a file with
 * accounts is open, guarded by a flag in the AppStore that lets it act a single time. Page to code
 * and code to page must stay mirror images.
 */
#include "app/StartScreen.h"

#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "themes/ThemeStore.h"

#include <QVariant>

namespace vesmor {

namespace {

const QString graphPrefix = QStringLiteral("graph:");
const QString accountPrefix = QStringLiteral("account:");

// The pages that are named by their case alone.
const QList<SidebarItem::Page>& plainPages()
{
    using Page = SidebarItem::Page;
    // Each page that code() writes by its case name has to be listed here, or item() cannot read
    // its code back.
    static const QList<Page> pages {Page::home, Page::all, Page::budget, Page::calendar, Page::scheduled,
        Page::importCheck, Page::insights, Page::customGraphs, Page::reports, Page::homeValue};
    return pages;
}

// A preference that was never set reads as "home", for the start page and the last page alike.
QString storedText(const char* key)
{
    return AppSettings::textValue(QString::fromLatin1(key)).value_or(QStringLiteral("home"));
}

} // namespace

namespace StartScreen {

std::optional<QString> code(const SidebarItem& item, const QList<Account>& accounts)
{
    switch (item.page) {
    case SidebarItem::Page::graph:
        return graphPrefix + GraphKinds::title(item.graph);
    case SidebarItem::Page::account:
        for (const Account& account : accounts) {
            // Looked up by id but stored by name, so a renamed account no longer matches its old
            // code.
            if (account.id == item.accountID)
                return accountPrefix + account.name;
        }
        return std::nullopt;
    default:
        return item.caseName();
    }
}

std::optional<SidebarItem> item(const QString& code, const QList<Account>& accounts)
{
    for (SidebarItem::Page page : plainPages()) {
        const SidebarItem plain = SidebarItem::of(page);
        if (plain.caseName() == code)
            return plain;
    }
    if (code.startsWith(graphPrefix)) {
        if (const std::optional<GraphKind> kind = GraphKinds::fromTitle(code.mid(graphPrefix.size())))
            return SidebarItem::graphOf(*kind);
        return std::nullopt;
    }
    if (code.startsWith(accountPrefix)) {
        const QString name = code.mid(accountPrefix.size());
        for (const Account& account : accounts) {
            // When two accounts share a name, the first in the list wins.
            if (account.name == name)
                return SidebarItem::accountOf(account.id);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SidebarItem> resolve(const QList<Account>& accounts)
{
    const QString chosen = storedText(startScreenKey);
    if (chosen != QLatin1String("last"))
        return item(chosen, accounts);
    // item() does not follow "last" again, so this step cannot loop.
    return item(storedText(lastScreenKey), accounts);
}

} // namespace StartScreen

std::optional<SidebarItem> startSelection(AppStore& store, const std::optional<SidebarItem>& current)
{
    // These early returns leave the flag unset, so a call made before a file with accounts is open
    // does not use up the one chance.
    if (store.startScreenApplied || !store.fileOpen() || store.accounts().isEmpty())
        return std::nullopt;
    // Before resolving: a code that names nothing is not tried again with the next file.
    store.startScreenApplied = true;
    const std::optional<SidebarItem> start = StartScreen::resolve(store.accounts());
    if (!start || (current && *current == *start))
        return std::nullopt;
    return start;
}

void recordSelection(AppStore& store, ThemeStore& themes, const std::optional<SidebarItem>& selection)
{
    // An empty selection is stored as an invalid QVariant, which initialSelection later reads as
    // home.
    themes.setLastSelection(selection ? QVariant::fromValue(*selection) : QVariant());
    if (!selection)
        return;
    // An account missing from the list has no code, and the earlier last screen then stays stored.
    if (const std::optional<QString> code = StartScreen::code(*selection, store.accounts()))
        AppSettings::setValue(QString::fromLatin1(StartScreen::lastScreenKey), *code);
}

void recordSelection(AppStore& store, const std::optional<SidebarItem>& selection)
{
    recordSelection(store, ThemeStore::shared(), selection);
}

SidebarItem initialSelection(const ThemeStore& themes)
{
    const QVariant last = themes.lastSelection();
    // Checking the exact type keeps an unset value from being converted into a default-built item.
    if (last.metaType() == QMetaType::fromType<SidebarItem>())
        return last.value<SidebarItem>();
    return SidebarItem::of(SidebarItem::Page::home);
}

SidebarItem initialSelection()
{
    return initialSelection(ThemeStore::shared());
}

} // namespace vesmor

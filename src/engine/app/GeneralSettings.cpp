/*
 * Supplies the texts, choices and current values of the general settings and writes changes back.
 * Reads go through AppSettings' named functions, while writes go through AppSettings::setValue
 * with a key, so no setting is cached here and a getter asks the preferences afresh on each call.
 * The opening-screen picker is built from the open file's accounts plus the stored code, and its
 * codes are the ones StartScreen later turns back into pages. Two functions go beyond the
 * preferences and need the AppStore: one deletes learned payee rules from the open database, the
 * other asks the user for a folder.
 */
#include "app/GeneralSettings.h"

#include "app/StartScreen.h"
#include "database/Database.h"
#include "document/Backups.h"
#include "graphs/GraphKind.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace vesmor::GeneralSettings {

namespace {

// These keys serve the writes, while the getters rely on AppSettings to look up the same settings.
// A key changed on one side alone would make a setting appear not to stick.
const QString currencyKey = QStringLiteral("currencyCode");
const QString lookaheadKey = QStringLiteral("scheduleLookaheadDays");
const QString keptKey = QStringLiteral("backupsKept");
const QString folderKey = QStringLiteral("backupFolderPath");
const QString smartCategoriesKey = QStringLiteral("smartCategories");
const QString smartInsightsKey = QStringLiteral("smartInsights");
// Must stay equal to the prefix in StartScreen.cpp, which cuts it off to find the account by name.
const QString accountPrefix = QStringLiteral("account:");

QCollator nameCollator()
{
    // The C locale collates by code point and would not fold case; English rules serve then.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator {locale};
    // Names that differ just in case compare as equal, so "savings" and "Savings" sort side by
    // side.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Shared by the look-ahead days and the number of backups kept, so changing the bounds affects
// both. 0 becomes 1 and 400 becomes 365.
int clampedDays(int days)
{
    return std::clamp(days, fewestDays, mostDays);
}

} // namespace

QString openingScreenHelp()
{
    return QStringLiteral(
        "The screen Vesmor shows each time you start it and open your file. Standard is Home. "
        "If the screen you pick is not in the file you open, Vesmor shows Home.");
}

QStringList accountNames(const QList<Account>& accounts, const QString& storedCode)
{
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        // Duplicates are found by exact comparison: two accounts both called "Checking" give one
        // entry, while "checking" and "Checking" give two.
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    };
    for (const Account& account : accounts)
        add(account.name);
    // With "account:Checking" stored and no such account in the file, "Checking" is still added.
    // If the file has it, the set above keeps it from appearing twice.
    if (storedCode.startsWith(accountPrefix))
        add(storedCode.mid(accountPrefix.size()));
    const QCollator collator = nameCollator();
    // The stable sort keeps names that compare as equal in the order they were added, so the list
    // does not shuffle between calls.
    std::stable_sort(names.begin(), names.end(),
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

QList<QList<ScreenChoice>> openingScreenChoices(const QList<Account>& accounts, const QString& storedCode)
{
    QList<QList<ScreenChoice>> groups;
    groups.append({{QStringLiteral("Home"), QStringLiteral("home")},
        {QStringLiteral("The last screen I used"), QStringLiteral("last")}});
    // Apart from "last", which StartScreen::resolve handles itself, the fixed codes must equal the
    // case names of the sidebar pages, since StartScreen::item compares them exactly.
    groups.append({{QStringLiteral("All Transactions"), QStringLiteral("all")},
        {QStringLiteral("Budget"), QStringLiteral("budget")},
        {QStringLiteral("Calendar"), QStringLiteral("calendar")},
        {QStringLiteral("Scheduled Transactions"), QStringLiteral("scheduled")}});

    QList<ScreenChoice> accountChoices;
    for (const QString& name : accountNames(accounts, storedCode))
        accountChoices.append({name, accountPrefix + name});
    // An empty group would leave two dividers with nothing between them.
    if (!accountChoices.isEmpty())
        groups.append(accountChoices);

    QList<ScreenChoice> graphs;
    // The title is both the label and part of the code, as in "graph:Net Worth". Rewording a title
    // therefore orphans a stored choice that used the old one.
    for (GraphKind kind : GraphKinds::all())
        graphs.append({GraphKinds::title(kind), QStringLiteral("graph:") + GraphKinds::title(kind)});
    graphs.append({QStringLiteral("Custom Graphs"), QStringLiteral("customGraphs")});
    graphs.append({QStringLiteral("Reports"), QStringLiteral("reports")});
    groups.append(graphs);

    groups.append({{QStringLiteral("Properties"), QStringLiteral("homeValue")},
        {QStringLiteral("Insights"), QStringLiteral("insights")},
        {QStringLiteral("Import Check"), QStringLiteral("importCheck")}});
    return groups;
}

QString openingScreen()
{
    return AppSettings::startScreen();
}

void setOpeningScreen(const QString& code)
{
    // The code is stored unchecked. One that names no page is noticed later, when
    // StartScreen::resolve returns nothing for it.
    AppSettings::setValue(QString::fromLatin1(StartScreen::startScreenKey), code);
}

QString smartCategoriesHelp()
{
    return QStringLiteral(
        "When you type a payee Vesmor knows, it fills in the category you usually give it. "
        "Downloaded transactions get the payee name and category you chose for the same bank "
        "text before.");
}

bool smartCategories()
{
    return AppSettings::smartCategories();
}

void setSmartCategories(bool on)
{
    AppSettings::setValue(smartCategoriesKey, on);
}

bool smartInsights()
{
    return AppSettings::smartInsights();
}

void setSmartInsights(bool on)
{
    AppSettings::setValue(smartInsightsKey, on);
}

QString learnedPayeesText(int count)
{
    // Just the count 1 takes the singular; 0 reads "0 payees".
    return QStringLiteral("Vesmor has learned ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" payee") : QStringLiteral(" payees"))
        + QStringLiteral(" from your bank imports.");
}

void forgetLearnedPayees(AppStore& store)
{
    // The rules live in the open file, not in the preferences, so there is nothing to delete
    // without a database.
    Database* db = store.db();
    if (!db)
        return;
    try {
        // There is no condition, so every learned rule goes at once. The early return on failure
        // keeps the change notice and the success message from following a delete that did not
        // happen.
        db->run(QStringLiteral("DELETE FROM payee_rules"));
    } catch (const UserError& error) {
        // Saying it forgot when it did not would bring the old suggestions back unannounced.
        store.setErrorMessage(
            QStringLiteral("Vesmor could not forget the learned payees. ") + error.message());
        return;
    }
    // A protected file is written back only after a change it knows of.
    store.documentChanged();
    store.setStatusMessage(QStringLiteral(
        "Vesmor forgot what it had learned about payees. It will learn again from your next imports."));
}

QString currencyHelp()
{
    return QStringLiteral(
        "Changes the sign shown in front of amounts. Amounts you type may include the sign or leave it out.");
}

QString currencyChoiceLabel(const CurrencyChoice& choice)
{
    return choice.name + QStringLiteral(" (") + choice.code + QLatin1Char(')');
}

QString currencyCode()
{
    return AppSettings::currencyCode();
}

void setCurrencyCode(const QString& code)
{
    // Stored without a look at the currency table, so currencyIndex must cope with a code it does
    // not find.
    AppSettings::setValue(currencyKey, code);
}

std::optional<int> currencyIndex(const QString& code)
{
    // The result is a position in Money::currencies(), so the picker must list its rows in that
    // same order. The comparison is exact: "usd" does not find "USD".
    const QList<CurrencyChoice>& table = Money::currencies();
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).code == code)
            return i;
    }
    return std::nullopt;
}

QString lookaheadLabel(int days)
{
    return QStringLiteral("Show scheduled transactions up to ") + QString::number(days)
        + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days")) + QStringLiteral(" ahead");
}

QString lookaheadStandardText()
{
    return QStringLiteral("Standard is ") + QString::number(standardLookahead) + QStringLiteral(" days.");
}

int lookahead()
{
    return AppSettings::scheduleDays();
}

void setLookahead(int days)
{
    // Clamping happens on the way in; lookahead() passes on what AppSettings returns without
    // clamping it again.
    AppSettings::setValue(lookaheadKey, clampedDays(days));
}

QString backupFolderDisplay()
{
    return backupsFolder();
}

bool usesStandardBackupFolder()
{
    return !AppSettings::customBackupFolder().has_value();
}

void setBackupFolder(const QString& path)
{
    AppSettings::setValue(folderKey, path);
}

void useStandardBackupFolder()
{
    // Goes back to the standard folder by storing an empty path under the same key, not by
    // removing the key.
    setBackupFolder(QString());
}

bool chooseBackupFolder(AppStore& store)
{
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Choose a Folder for Vesmor Backups");
    panel.prompt = QStringLiteral("Choose");
    panel.chooseFolders = true;
    // Opening the panel at the folder in use lets the user start from the present choice, be it
    // chosen or standard.
    panel.startFolder = backupFolderDisplay();
    const std::optional<QString> chosen = store.prompts().chooseFileToOpen(panel);
    // An empty answer is treated like a cancel. Stored, it would be the same value
    // useStandardBackupFolder writes and would silently drop the user's folder.
    if (!chosen || chosen->isEmpty())
        return false;
    // Cleaning works on the text alone: "/data/copies/../backups/" becomes "/data/backups". It
    // neither checks that the folder exists nor resolves symbolic links.
    setBackupFolder(QDir::cleanPath(*chosen));
    return true;
}

QString revealBackupFolder()
{
    // Unlike backupFolderDisplay, this may create the folder, so it belongs to a user action and
    // not to drawing the window.
    return makeBackupsFolder();
}

QString backupsKeptLabel(int count)
{
    return QStringLiteral("Keep the newest ") + QString::number(count)
        + QStringLiteral(" daily backup copies");
}

QString backupsKeptStandardText()
{
    return QStringLiteral("Standard is ") + QString::number(standardBackupsKept)
        + QStringLiteral(". Older copies are removed the next time Vesmor backs up. "
                         "Copies named “Before …” are never removed.");
}

int backupsKept()
{
    return AppSettings::backupsKept();
}

void setBackupsKept(int count)
{
    // Uses the same bounds as the days, so a count of 0 is stored as 1. This call just records the
    // number and removes no copies itself.
    AppSettings::setValue(keptKey, clampedDays(count));
}

} // namespace vesmor::GeneralSettings

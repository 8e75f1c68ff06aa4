#pragma once

#include "core/Models.h"
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {
class AppStore;
}

// The General tab of the Settings window without its widgets: what each control shows, its
// bounds and texts, and what it writes. Every write goes to the preferences at once (there is
// no OK or Cancel) and is announced by AppSettings' notifier; nothing asks for confirmation.
namespace vesmor::GeneralSettings {

inline constexpr int fewestDays = 1;
inline constexpr int mostDays = 365;
inline constexpr int standardLookahead = 45;
inline constexpr int standardBackupsKept = 30;

// --- Section "When Vesmor Opens"
inline const QString openingSectionTitle = QStringLiteral("When Vesmor Opens");
inline const QString openingScreenLabel = QStringLiteral("Opening screen");
QString openingScreenHelp();

// One entry of the "Opening screen" picker: its label and the start-screen code it stores.
struct ScreenChoice {
    QString label;
    QString code;

    bool operator==(const ScreenChoice&) const = default;
};
// The entries of the picker in groups, with a divider between each two groups: Home and the
// last screen; the fixed pages; the accounts (only when there are names); the graphs, custom
// graphs and reports; properties, insights and the import check.
QList<QList<ScreenChoice>> openingScreenChoices(const QList<Account>& accounts, const QString& storedCode);
// The account names offered: every account of the file (hidden ones too), and the account a
// stored "account:" code names even when this file lacks it, so that the choice still shows;
// each name once, sorted without regard to case.
QStringList accountNames(const QList<Account>& accounts, const QString& storedCode);
// The stored start-screen code ("home" when none).
QString openingScreen();
void setOpeningScreen(const QString& code);

// --- Section "Smart Features"
inline const QString smartSectionTitle = QStringLiteral("Smart Features");
inline const QString smartCategoriesLabel
    = QStringLiteral("Fill in categories and payees from what I did before");
QString smartCategoriesHelp();
inline const QString smartInsightsLabel
    = QStringLiteral("Show Insights (price changes, possible duplicates, repeating payments)");
inline const QString smartPrivacyHelp
    = QStringLiteral("Everything here works from the transactions in your file, on this computer. "
                     "Nothing is sent anywhere.");
bool smartCategories();
void setSmartCategories(bool on);
bool smartInsights();
void setSmartInsights(bool on);
// "Vesmor has learned 1 payee from your bank imports." / "… 3 payees …".
QString learnedPayeesText(int count);
// Disabled while the count is 0.
inline const QString forgetLearnedPayeesButton = QStringLiteral("Forget Learned Payees");
// Empties the learned payee rules of the open file and says so in the status line; with no
// file open it does nothing. A failure is reported as an error instead.
void forgetLearnedPayees(AppStore& store);

// --- Section "Currency"
inline const QString currencySectionTitle = QStringLiteral("Currency");
inline const QString currencyLabel = QStringLiteral("Currency");
QString currencyHelp();
// "US Dollar (USD)".
QString currencyChoiceLabel(const CurrencyChoice& choice);
// The stored code as it is, also when the table lacks it.
QString currencyCode();
void setCurrencyCode(const QString& code);
// The picker's selected row: nothing for a stored code the table lacks (amounts then show
// the US dollar sign).
std::optional<int> currencyIndex(const QString& code);

// --- Section "Scheduled Transactions"
inline const QString scheduledSectionTitle = QStringLiteral("Scheduled Transactions");
// "Show scheduled transactions up to 1 day ahead" / "… 45 days ahead".
QString lookaheadLabel(int days);
QString lookaheadStandardText(); // "Standard is 45 days."
// Disabled while the value is the standard one.
inline const QString useStandardButton = QStringLiteral("Use Standard");
int lookahead();
// Clamped to 1…365.
void setLookahead(int days);

// --- Section "Backups"
inline const QString backupsSectionTitle = QStringLiteral("Backups");
inline const QString backupFolderLabel = QStringLiteral("Backup folder");
inline const QString chooseFolderButton = QStringLiteral("Choose Folder…");
// Disabled while the standard one is used.
inline const QString useStandardFolderButton = QStringLiteral("Use Standard Folder");
inline const QString showFolderButton = QStringLiteral("Show in File Manager");
// The folder backups go to: the chosen one, else the standard backups folder.
QString backupFolderDisplay();
bool usesStandardBackupFolder();
void setBackupFolder(const QString& path);
void useStandardBackupFolder();
// Asks for a folder (starting in the one in use) and keeps it; false when cancelled.
bool chooseBackupFolder(AppStore& store);
// Creates the backup folder when missing (a failure is ignored) and returns it, for opening
// it in the file manager.
QString revealBackupFolder();
// "Keep the newest 30 daily backup copies" (plural also for 1).
QString backupsKeptLabel(int count);
QString backupsKeptStandardText();
int backupsKept();
// Clamped to 1…365.
void setBackupsKept(int count);

} // namespace vesmor::GeneralSettings

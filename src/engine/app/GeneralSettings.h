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
QString openingSectionTitle(); // "When Vesmor Opens"
QString openingScreenLabel(); // "Opening screen"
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
QString smartSectionTitle(); // "Smart Features"
QString smartCategoriesLabel();
QString smartCategoriesHelp();
QString smartInsightsLabel();
QString smartPrivacyHelp();
bool smartCategories();
void setSmartCategories(bool on);
bool smartInsights();
void setSmartInsights(bool on);
// "Vesmor has learned 1 payee from your bank imports." / "… 3 payees …".
QString learnedPayeesText(int count);
QString forgetLearnedPayeesButton(); // "Forget Learned Payees", disabled while the count is 0
// Empties the learned payee rules of the open file and says so in the status line; with no
// file open it does nothing. A failure is reported as an error instead.
void forgetLearnedPayees(AppStore& store);

// --- Section "Currency"
QString currencySectionTitle(); // "Currency"
QString currencyLabel(); // "Currency"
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
QString scheduledSectionTitle(); // "Scheduled Transactions"
// "Show scheduled transactions up to 1 day ahead" / "… 45 days ahead".
QString lookaheadLabel(int days);
QString lookaheadStandardText(); // "Standard is 45 days."
QString useStandardButton(); // "Use Standard", disabled while the value is the standard one
int lookahead();
// Clamped to 1…365.
void setLookahead(int days);

// --- Section "Backups"
QString backupsSectionTitle(); // "Backups"
QString backupFolderLabel(); // "Backup folder"
QString chooseFolderButton(); // "Choose Folder…"
QString useStandardFolderButton(); // "Use Standard Folder", disabled while the standard one is used
QString showFolderButton(); // "Show in File Manager"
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

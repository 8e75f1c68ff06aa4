#pragma once

#include "accounts/PaneTab.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace vesmor {

class AccountPaneHeader;
enum class ReportKind;
class AppStore;
class MovableSheet;
class PageMemory;
class PaneTabBar;
class ReconcilePanel;
class RegisterChartPanel;
class RegisterView;
class ScrollMemoryProbe;
class SummaryCards;

// The page of one account, or of all accounts: the header, the summary cards when the theme
// shows them, the tab bar with the search field, and the open tab: the register (with the
// reconcile bar below it while this account is being reconciled), the spending or income
// breakdown, or a valuation account's balance history. The open tab, the search text and the
// category drill path are kept per window in its page memory, so that the page comes back as
// the user left it; the statement sheet is presented from here.
class AccountPane : public QWidget {
    Q_OBJECT
public:
    // Without a memory the page starts from the defaults and remembers nothing.
    AccountPane(
        AppStore& store, std::optional<qint64> accountID, PageMemory* memory, QWidget* parent = nullptr);
    ~AccountPane() override;

    std::optional<qint64> accountID() const { return accountID_; }
    // "acct-42", or "acct-all".
    const QString& pageKey() const { return pageKey_; }

    PaneTab tab() const { return tab_; }
    void setTab(PaneTab tab);
    const QString& search() const { return search_; }
    void setSearch(const QString& text);
    const QStringList& chartPath() const { return chartPath_; }
    void setChartPath(const QStringList& path);
    bool showReconcile() const { return showReconcile_; }
    void setShowReconcile(bool show);

    // Opens the register of the page and, a moment later, the editor of a new transaction.
    void addTransaction();

    AccountPaneHeader* header() const { return header_; }
    PaneTabBar* tabBar() const { return tabBar_; }
    SummaryCards* summaryCards() const { return cards_; }
    // The content of a tab, once it was shown.
    QWidget* content(PaneTab tab) const { return contents_.value(tab); }
    RegisterView* registerView() const { return register_; }
    RegisterChartPanel* chartPanel() const { return chartPanel_; }
    // The reconcile bar while it is shown.
    ReconcilePanel* reconcilePanel() const;
    MovableSheet* reconcileSheet() const { return sheet_; }
    ScrollMemoryProbe* scrollProbe() const { return probe_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeights();
    void refresh();
    void refreshPanel();
    void showTab();
    QWidget* build(PaneTab tab);
    QWidget* buildTransactions();
    QWidget* buildBreakdown(ReportKind kind);
    void remember();

    AppStore& store_;
    std::optional<qint64> accountID_;
    PageMemory* memory_;
    QString pageKey_;
    PaneTab tab_ = PaneTab::transactions;
    QString search_;
    QStringList chartPath_;
    bool showReconcile_ = false;
    // The theme and the open tab ask for the summary cards; the window's height may still not.
    bool cardsWanted_ = false;

    AccountPaneHeader* header_;
    SummaryCards* cards_ = nullptr;
    PaneTabBar* tabBar_;
    QStackedWidget* stack_;
    QHash<PaneTab, QWidget*> contents_;
    QWidget* transactions_ = nullptr;
    RegisterChartPanel* chartPanel_ = nullptr;
    RegisterView* register_ = nullptr;
    QPointer<ReconcilePanel> panel_;
    MovableSheet* sheet_;
    ScrollMemoryProbe* probe_;
};

} // namespace vesmor

#pragma once

#include "reports/ReportConfig.h"
#include "reports/ReportQueries.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vesmor {

class AppStore;

// The working state of the report customisation sheet, for a report, a custom graph or the
// calendar: the name, the date range and the chosen accounts, categories, tags and payees,
// with the search that narrows the lists and the rules of "All", "None" and "Include Hidden".
// Nothing is written anywhere; apply() gives the edited configuration.
class ReportCustomization {
public:
    enum class Tab { accounts, categories, tags, payees };

    explicit ReportCustomization(const ReportConfig& original);

    // Reads the four lists and takes the choices of the original.
    void load(AppStore& store);

    const ReportConfig& original() const { return original_; }

    // "Accounts", "Categories", "Tags", "Payees".
    static QString tabTitle(Tab tab);
    // All four tabs, or only the accounts for a report built from balances.
    QList<Tab> tabs() const;
    Tab tab() const { return tab_; }
    // Changing the tab clears the search.
    void setTab(Tab tab);

    const QString& search() const { return search_; }
    void setSearch(const QString& text) { search_ = text; }
    // The search trimmed and lower-cased; empty filters nothing.
    QString query() const;
    bool matches(const QString& text) const;

    bool includeHidden() const { return includeHidden_; }
    // Turning it on chooses every hidden account, turning it off unchooses them.
    void setIncludeHidden(bool on);

    // The accounts listed now: hidden ones only with Include Hidden, and only those whose name or
    // kind matches the search.
    QList<ReportAccount> visibleAccounts() const;
    // The categories whose name or tax form matches the search.
    QList<ReportCategory> filteredCats() const;
    // The texts of a tag or payee list that match the search.
    QStringList shownItems(const QStringList& items) const;

    // True when the list is not empty and every one of the accounts is chosen.
    bool allChosen(const QList<qint64>& accountIDs) const;
    void setChosen(const QList<qint64>& accountIDs, bool chosen);

    // "All" and "None" of the current tab: on accounts and categories only the rows the search
    // shows, on tags and payees the whole list.
    void selectAll();
    void selectNone();

    // The edited configuration; type, saved id and period are the original's.
    ReportConfig apply() const;

    QString name;
    DateOption option = DateOption::all;
    QDate from;
    QDate to;
    bool matchAllTags = false;

    QList<ReportAccount> accounts;
    QSet<qint64> selAccounts;
    QList<ReportCategory> cats;
    QSet<QString> selCats;
    QStringList tagList;
    QSet<QString> selTags;
    QStringList payeeList;
    QSet<QString> selPayees;

private:
    QSet<qint64> listedAccountIDs() const;

    ReportConfig original_;
    Tab tab_ = Tab::accounts;
    QString search_;
    bool includeHidden_ = false;
};

} // namespace vesmor

#pragma once

#include "window/SidebarItem.h"

#include <QWidget>

#include <optional>

class QAction;
class QLabel;

namespace vesmor {

class AppStore;
class SidebarList;
class SidebarModel;

// The sidebar column of a main window: the "Accounts" header with the show-hidden menu and the
// add button, the list of pages and accounts with the net worth below it, and the maker's line
// at the foot, all on the theme's sidebar colour.
class SidebarColumn : public QWidget {
    Q_OBJECT
public:
    // The preference that hides zero balances in every window.
    static const QString hideZeroKey; // "hideZeroBalances"
    static bool hideZero();
    static void setHideZero(bool hide);

    // The window owns the selection: it hands it in here and through showSelection(), and hears
    // of the user's choice through itemChosen().
    SidebarColumn(AppStore& store, const std::optional<SidebarItem>& selection, QWidget* parent = nullptr);

    SidebarList* list() const { return list_; }
    SidebarModel* model() const { return model_; }
    bool showHidden() const;
    void setShowHidden(bool show);

    // Marks the window's new selection in the list.
    void showSelection(const std::optional<SidebarItem>& selection);

Q_SIGNALS:
    void addAccountRequested();
    void itemChosen(const SidebarItem& item);

private:
    void refilter();
    void refreshNetWorth();
    void countInsightsSoon();
    void refreshInsightCount();

    AppStore& store_;
    std::optional<SidebarItem> selection_;
    SidebarModel* model_;
    SidebarList* list_;
    QAction* showHidden_;
    QLabel* netWorth_;
    bool countQueued_ = false;
    bool countWaits_ = false;
};

} // namespace vesmor

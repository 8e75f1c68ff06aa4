#pragma once

#include "register/EditTarget.h"
#include "register/RegisterLoad.h"
#include "register/RegisterSelection.h"
#include "register/RegisterSort.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vesmor {

class AppStore;
class InlineEditor;
class RegisterCommands;
class RegisterFilterBar;
class RegisterFooter;
class RegisterLoading;
class RegisterModel;
class RegisterShortcuts;
class RegisterTable;

// The transaction list of one account, or of all accounts: the filter bar with the count, the
// column titles, the rows, and the footer with the register's commands. It never changes a row
// itself: it loads its rows again from the store whenever anything that decides them changes (a
// committed change anywhere in the data, a filter, the search, the drill path), 0.2 s after the
// last such change (at once when it shows nothing yet), and keeps the sort order, the selection
// and the running balances across loads. After a change of the data alone it reads only the rows
// the change touched; a whole new load is read in steps between the window's events, and newest
// first the top of the list shows after the first of them. The account page around it gives the
// search text, the drill path of its chart and the reconcile action.
class RegisterView : public QWidget {
    Q_OBJECT
public:
    RegisterView(AppStore& store, std::optional<qint64> accountID, QWidget* parent = nullptr);
    ~RegisterView() override;

    std::optional<qint64> accountID() const { return source_.accountID; }
    bool allAccounts() const { return !source_.accountID; }

    // What the page around the register decides.
    void setSearch(const QString& search);
    void setCategoryPath(const QStringList& path);
    void setOnReconcile(std::function<void()> action);

    AppStore& store() const { return store_; }
    RegisterModel& model() const { return *model_; }
    RegisterTable* table() const { return table_; }
    RegisterFilterBar* filterBar() const { return filterBar_; }
    RegisterFooter* footer() const { return footer_; }
    const RegisterSelection& selection() const { return selection_; }
    const RegisterFilters& filters() const;
    RegisterSort sortKey() const { return sortKey_; }
    bool ascending() const { return ascending_; }
    bool showBalance() const { return showBalance_; }
    const std::optional<EditTarget>& editTarget() const { return editTarget_; }
    // The open inline editor, while there is one.
    InlineEditor* editor() const;
    // How many loads have run: the pause before a load makes several changes one.
    int loadCount() const { return loadCount_; }
    // A load waits for its pause or is read in steps: the list does not show all it will yet.
    bool loading() const { return loadTimer_.isActive() || loading_ != nullptr; }

    // The current row, when it is among the rows shown: a row the filters hide counts as none,
    // so that no command reaches a transaction the user cannot see.
    std::optional<Txn> selectedTxn() const;
    QString countText() const;
    // The reconciliation of this register's own account, while one is under way.
    std::optional<ReconcileSession> reconciling() const;
    bool reconcileAvailable() const;

    RegisterCommands& commands() const { return *commands_; }
    // The shown transactions in display order, and one of them by id.
    QList<Txn> shownRows() const;
    std::optional<Txn> shownRow(qint64 id) const;
    const QHash<qint64, qint64>& balances() const { return balances_.byID; }
    // The scheduled occurrence behind each occurrence row shown, by row id.
    const QHash<qint64, GhostRef>& ghosts() const { return ghosts_; }
    // The occurrence behind the current row, when that row is a listed occurrence.
    std::optional<GhostRef> currentOccurrence() const;

    // --- the inline editor
    // Opens the editor on a new transaction of this register's account (for all accounts, of
    // the current row's, else of the first banking account), above the current stored row.
    // False when nothing was opened.
    bool newTransaction();
    // Return: the editor of the current row, or the mass edit of several stored rows.
    void editSelected();
    // The editor of a row (on its split lines when asked); an occurrence's series instead.
    void openRow(const Txn& row, bool startSplit = false);
    bool pasteTransaction();
    void duplicateCurrent();
    // The footer's Split: the current stored row's editor on its split lines.
    void splitSelected();
    // Opens the editor on a target; an edit already open is saved first, and when it cannot
    // be the new one is refused and the old one stays with what was typed.
    bool openEditor(const EditTarget& target);
    bool canEdit() const;
    bool canSchedule() const;
    bool scheduleSelected();

    // --- the occurrence rows
    // Enters (`payOccurrence`) or skips (`skipOccurrence`) the current occurrence; the row is
    // no longer current first, since it goes away with the next load. False when the current
    // row is no listed occurrence or the store refused.
    bool payGhost(bool (*operation)(AppStore&, const GhostRef&));
    // Deletes the series of the current occurrence, when it is still listed, and leaves no row
    // current in every case.
    void deleteCurrentSeries();

    // --- the selection
    void selectAll();
    void selectRows(const QList<qint64>& ids);
    void selectAfterDeleting(const QSet<qint64>& ids);
    void reveal(qint64 id, bool centre);

    // A click on the title of a column that sorts.
    void sortBy(RegisterSort key);
    // Makes a row current (and tidies the selection as a click would not).
    void setCurrent(std::optional<qint64> id);
    // Runs the pending load at once instead of after the pause.
    void loadNow();

Q_SIGNALS:
    // A load has put new rows into the list.
    void loaded();
    // The current row or the selection changed.
    void selectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegisterSource source() const;
    void scheduleLoad();
    void load();
    void loadNextStep();
    void whenFileFree(void (RegisterView::*step)());
    void finishLoading();
    void showTopSoFar();
    void showLoad(RegisterLoad load, const QString& key);
    void resort();
    void consumeHighlightRequest();
    void highlightAfterLoad();
    void afterSelectionChange(std::optional<qint64> before);
    void loadSplits();
    void refreshFooter();
    void refreshCount();
    void refreshDrawnState();
    void rowClicked(int row, Qt::KeyboardModifiers modifiers, const QPoint& point);
    void moveSelection(int delta, bool shift);
    void toggleCleared(const Txn& txn);
    void showMassEdit(const QList<Txn>& rows);
    void showMenu(int row, const QPoint& globalPoint);
    void showMenuAtCurrentRow();
    void answerDoubleClick(QWidget* window, const QPoint& point);
    InlineEditor* makeEditor(const EditTarget& target);
    void closeEditor();
    void placeEditor();
    void placeEditorSoon();

    AppStore& store_;
    RegisterSource source_;
    std::function<void()> onReconcile_;

    RegisterModel* model_;
    RegisterFilterBar* filterBar_;
    RegisterTable* table_;
    RegisterFooter* footer_;
    RegisterCommands* commands_;
    RegisterShortcuts* shortcuts_;

    RegisterRows rows_;
    RegisterBalances balances_;
    QHash<qint64, GhostRef> ghosts_;
    bool showBalance_ = false;
    // What the next load needs to read only what changed since this one.
    std::optional<RegisterBasis> basis_;
    RegisterSort sortKey_ = RegisterSort::date;
    bool ascending_ = false;
    RegisterSelection selection_;
    std::optional<EditTarget> editTarget_;
    QPointer<InlineEditor> editor_;
    bool placingEditor_ = false;

    QTimer loadTimer_;
    // A whole new load is read in steps between the window's events; the top of the list shows
    // after the first one.
    std::unique_ptr<RegisterLoading> loading_;
    QTimer stepTimer_;
    // The rows of the next step: follows how long the steps take on this machine and book.
    qsizetype stepRows_ = 2000;
    QString pendingKey_;
    QString loadedKey_;
    bool loadWaits_ = false;
    bool editorWaits_ = false;
    int loadCount_ = 0;
    std::optional<qint64> pendingHighlight_;
    int storedRowCount_ = 0;
    std::optional<qint64> storedTotal_ = 0; // nothing past the 64-bit range

    QList<SplitLine> selectedSplits_;
    std::optional<qint64> shownSplitID_;
};

} // namespace vesmor

#pragma once

#include "core/Models.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace vesmor {

class AppStore;
class ContentView;
class MovableSheet;

// The dialogs that belong to a main window rather than to one page. Those its own controls ask
// for (adding an account, an account's settings, renaming, deleting, importing a QIF/QMTF
// file) appear in this window; those asked for through the store (the category and tag
// managers, the progress of a bank file being read and its review, the File menu's import)
// appear only while this window is the store's dialog window, and closing one hands the request
// back to the store.
class WindowDialogs : public QObject {
    Q_OBJECT
public:
    // `presenter` is the window's content, over which the sheets float.
    WindowDialogs(ContentView& window, QWidget* presenter);
    ~WindowDialogs() override;

    bool showAddAccount() const;
    void setShowAddAccount(bool show);
    void openSettings(const Account& account);
    void openRename(const Account& account);
    // Asks "Delete this account?" and deletes it when confirmed.
    void confirmDelete(const Account& account);
    // Opens the file chooser of a replacing QIF/QMTF import.
    void chooseImportFile();
    // What follows the choice of a file: asks before replacing data the file has, imports at
    // once into an empty file.
    void importChosen(const QString& path);
    // The toolbar's Download Transactions, proposing the account shown, if any.
    void startBankImport(std::optional<qint64> preferredAccount);

    // What is open now, for tests and the window.
    MovableSheet* addAccountSheet() const { return addAccount_; }
    MovableSheet* settingsSheet() const { return settings_; }
    MovableSheet* renameSheet() const { return rename_; }
    MovableSheet* categorySheet() const { return categories_; }
    MovableSheet* tagSheet() const { return tags_; }
    MovableSheet* bankImportSheet() const { return bankImport_; }
    MovableSheet* bankFileProgressSheet() const { return bankOpening_; }
    QFileDialog* importChooser() const { return chooser_; }
    QMessageBox* confirmation() const { return confirmation_; }
    const std::optional<QString>& pendingImport() const { return pendingImport_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncStoreSheets();
    void storeSheetClosed(MovableSheet* sheet);
    void importRequested(bool requested);

    ContentView& window_;
    AppStore& store_;
    QWidget* presenter_;
    MovableSheet* addAccount_;
    MovableSheet* settings_;
    MovableSheet* rename_;
    MovableSheet* categories_;
    MovableSheet* tags_;
    MovableSheet* bankImport_;
    MovableSheet* bankOpening_;
    std::optional<Account> settingsAccount_;
    std::optional<Account> renameAccount_;
    std::optional<QString> pendingImport_;
    QPointer<QFileDialog> chooser_;
    QPointer<QMessageBox> confirmation_;
    bool syncing_ = false;
};

} // namespace vesmor

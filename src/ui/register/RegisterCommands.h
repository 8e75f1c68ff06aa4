#pragma once

#include "core/Models.h"
#include "document/Attachments.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <optional>

class QMenu;
class QWidget;

namespace vesmor {

class RegisterView;

// The commands a register offers on its selection, and the conditions under which each is
// offered: the context menu, the footer's buttons and the Ctrl-letter keys all reach them here,
// so that a key does exactly what the menu item would do. Commands that write the data file
// call the store's operations; each reports its own failure.
class RegisterCommands : public QObject {
    Q_OBJECT
public:
    explicit RegisterCommands(RegisterView& view);

    // The context menu of the rows.
    QMenu* menu(QWidget* parent);

    bool canCopy() const;
    bool canPaste() const;
    bool canDuplicate() const;

    void copySelected();
    void duplicateSelected();
    void setStatusOfSelected(const QString& status);
    // Asks to delete the selected stored rows, or the series of the current occurrence.
    void requestDelete();
    void selectAll();
    void duplicateSeveral();
    void printRegister();

    // The stored transactions a drag of the row carries: the selected ones, in ascending order,
    // when the row is one of several selected; else the row alone; none for an occurrence.
    QList<qint64> dragIDs(const Txn& row) const;
    void startDrag(const Txn& row);

    // Whether the command of a Ctrl-letter key (Qt::Key_N, C, P, D, T or A) can run now, under
    // the conditions of its menu item; and running it. False when nothing was done.
    bool available(int key) const;
    bool shortcut(int key);

    // The confirmation shown last, while it is open.
    QMessageBox* confirmation() const { return confirmation_; }

private:
    QList<qint64> storedSelection() const;
    void requestDeleteSeries();
    void addAttachmentItems(QMenu* menu, qint64 id, AttachmentOwner owner);
    void addMoveItems(QMenu* menu, const QList<qint64>& ids);

    RegisterView& view_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace vesmor

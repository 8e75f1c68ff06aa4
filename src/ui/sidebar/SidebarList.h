#pragma once

#include "core/Models.h"
#include "window/SidebarItem.h"

#include <QSet>
#include <QTreeView>

#include <optional>

class QMenu;

namespace vesmor {

class AppStore;
class SidebarDelegate;
class SidebarModel;

// The sidebar's selectable list. Choosing a page or account row asks for that page; group and
// kind labels open and close their rows; account rows take transactions dragged out of a
// register of this program and offer the account's settings, renaming and deletion.
class SidebarList : public QTreeView {
    Q_OBJECT
public:
    SidebarList(AppStore& store, SidebarModel* model, QWidget* parent = nullptr);

    SidebarModel* sidebarModel() const { return model_; }

    // Selects the row of `item` (nothing means Home), or no row when the list does not show it.
    void showSelection(const std::optional<SidebarItem>& item);

    // The keys of the groups the user closed; every other group is open.
    const QSet<QString>& collapsedKeys() const { return collapsed_; }
    void setGroupOpen(const QString& key, bool open);

    // The account row under a drag of transactions.
    std::optional<qint64> dropTarget() const;

    // The context menu of an account row; the caller owns it.
    QMenu* accountMenu(const Account& account, QWidget* parent = nullptr);

Q_SIGNALS:
    void itemChosen(const vesmor::SidebarItem& item);
    void settingsRequested(const vesmor::Account& account);
    void renameRequested(const vesmor::Account& account);
    void deleteRequested(const vesmor::Account& account);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override { }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void afterReset();
    void applyExpansion();
    void chosen(const QModelIndex& index);
    void setDropTarget(std::optional<qint64> id);
    std::optional<Account> accountAt(const QPoint& position) const;

    AppStore& store_;
    SidebarModel* model_;
    SidebarDelegate* delegate_;
    QSet<QString> collapsed_;
    std::optional<SidebarItem> shown_;
    bool syncing_ = false;
};

} // namespace vesmor

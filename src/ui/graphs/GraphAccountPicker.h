#pragma once

#include "graphs/GraphPrefs.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace vesmor {

class AppStore;

// The column of the account balance graph in which the user ticks accounts, by group, and
// recalls, saves and deletes named groups of ticked accounts.
class GraphAccountPicker : public QWidget {
    Q_OBJECT
public:
    GraphAccountPicker(AppStore& store, QWidget* parent = nullptr);

    const QSet<QString>& selected() const { return selected_; }
    void setSelected(const QSet<QString>& names);
    const QList<SavedGroup>& groups() const { return groups_; }
    void setGroups(const QList<SavedGroup>& groups);

    QTreeView* tree() const { return tree_; }
    QToolButton* groupsButton() const { return groupsButton_; }

Q_SIGNALS:
    void selectedChanged(const QSet<QString>& names);
    void groupsChanged(const QList<SavedGroup>& groups);
    void saveGroupRequested();

private:
    void rebuildList();
    void refreshChecks();
    void scheduleMenu();
    void rebuildMenu();
    void itemChanged(QStandardItem* item);
    void change(const QSet<QString>& names);

    AppStore& store_;
    QSet<QString> selected_;
    QList<SavedGroup> groups_;
    bool updating_ = false;
    QToolButton* groupsButton_;
    QPushButton* clear_;
    QStandardItemModel* model_;
    QTreeView* tree_;
    QLabel* footer_;
};

} // namespace vesmor

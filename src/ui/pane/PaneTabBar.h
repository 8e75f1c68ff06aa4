#pragma once

#include "accounts/PaneTab.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace vesmor {

class GlyphButton;

// The row under an account page's header: one capsule button per tab the page offers, and the
// page's search field with its clear button at the far end.
class PaneTabBar : public QWidget {
    Q_OBJECT
public:
    explicit PaneTabBar(QWidget* parent = nullptr);

    void setTabs(const QList<PaneTab>& tabs);
    const QList<PaneTab>& tabs() const { return tabs_; }
    // The capsule follows the open tab however it changed.
    void setCurrent(PaneTab tab);
    PaneTab current() const { return current_; }
    QAbstractButton* button(PaneTab tab) const { return buttons_.value(tab); }

    QLineEdit* searchField() const { return search_; }
    GlyphButton* clearButton() const { return clear_; }
    void setSearch(const QString& text);

Q_SIGNALS:
    void tabClicked(vesmor::PaneTab tab);
    void searchEdited(const QString& text);

private:
    QList<PaneTab> tabs_;
    PaneTab current_ = PaneTab::transactions;
    QHash<PaneTab, QAbstractButton*> buttons_;
    QWidget* tabRow_;
    QLineEdit* search_;
    GlyphButton* clear_;
};

} // namespace vesmor

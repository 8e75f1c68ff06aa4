#pragma once

#include "categories/CategoryChoices.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;

namespace vesmor {

class CategoryChoiceList;

// A compact, searchable picker for one category path: an outlined button showing the choice,
// which opens a panel with a search field and a ranked list worked entirely by keyboard. A
// click opens it; so does typing a letter or digit while the button has focus, the typed text
// becoming the search. It reads nothing from the store: the caller hands it the choices.
class CategoryChooser : public QAbstractButton {
    Q_OBJECT
public:
    explicit CategoryChooser(QWidget* parent = nullptr);

    const QString& selection() const { return selection_; }
    void setSelection(const QString& path);
    void setChoices(const QStringList& choices);
    // Shown while nothing is chosen, and the title of the entry for no category.
    void setPlaceholder(const QString& placeholder);
    void setAllowNone(bool allow);
    void setAllowNew(bool allow);
    // The title a path has in the list (not on the button); the path itself by default.
    void setLabel(std::function<QString(const QString&)> label);

    // Opens the panel with `query` as the search.
    void openPanel(const QString& query);
    bool isPanelOpen() const;
    // The panel while it is open, for tests.
    QWidget* panel() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose an entry (possibly the one already chosen).
    void picked(const QString& path);
    // The panel closed, by a choice or by clicking elsewhere.
    void panelClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QString& value);
    void updateAccessibility();

    QString selection_;
    QStringList choices_;
    CategoryChoiceRules rules_;
    // The search outlives the panel: a click reopens it with the same text.
    QString query_;
    QPointer<CategoryChoiceList> panel_;
};

// The chooser's panel: a search field above the ranked entries.
class CategoryChoiceList : public QWidget {
    Q_OBJECT
public:
    CategoryChoiceList(
        const QStringList& choices, const CategoryChoiceRules& rules, const QString& query, QWidget* parent);

    QLineEdit* search() const { return search_; }
    QListView* list() const { return list_; }
    const QList<CategoryChoice>& entries() const { return entries_; }
    // The highlighted entry, limited to the last one.
    int highlight() const;

Q_SIGNALS:
    void chosen(const QString& value);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refill();
    void setHighlight(int index);
    void pickHighlighted();

    QStringList choices_;
    CategoryChoiceRules rules_;
    QList<CategoryChoice> entries_;
    int highlight_ = 0;
    QLineEdit* search_;
    QListView* list_;
    QLabel* nothing_;
};

} // namespace vesmor

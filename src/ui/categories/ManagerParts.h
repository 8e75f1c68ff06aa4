#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vesmor {
class AppStore;
class MovableSheet;
}

// The pieces the category and tag managers are built of alike.
namespace vesmor::ManagerParts {

QPushButton* button(QWidget* parent, const QString& title, const QString& name);

// The manager's column (20 px inset, 12 px apart) with its title row, whose filter field it
// returns, and the hint under it.
QLineEdit* header(QWidget* manager, QVBoxLayout*& column, const QString& title, const QString& filterName,
    const QString& hint);

// A delete confirmation: the question, its explanation, what `extra` adds (may be null), then
// Cancel and Delete. Delete runs `onDelete` and closes the dialog whether or not it worked.
QWidget* deleteConfirmation(const QString& name, const QString& question, const QString& explanation,
    QLayout* extra, std::function<void()> onDelete);

// The sheet of the delete confirmation `build` makes; `forget` runs once it is dismissed, so that
// the row it asked about is not deleted later by mistake.
MovableSheet* deleteSheet(QWidget* manager, std::function<QWidget*()> build, std::function<void()> forget);

// The row of that name, if the list has one.
template<class Row> std::optional<Row> rowNamed(const QList<Row>& rows, const QString& name)
{
    for (const Row& row : rows) {
        if (row.name == name)
            return row;
    }
    return std::nullopt;
}

// What a manager keeps of its list: the rows it last read from the store, the name the user
// selected, and the row its delete confirmation asks about.
template<class Row> class ListManager : public QWidget {
public:
    const QList<Row>& rows() const { return rows_; }
    const QString& selection() const { return selection_; }
    std::optional<Row> selectedRow() const { return rowNamed(rows_, selection_); }

protected:
    ListManager(AppStore& store, QWidget* parent)
        : QWidget(parent)
        , store_(store)
    {
    }

    AppStore& store_;
    QList<Row> rows_;
    QString selection_;
    std::optional<Row> deleting_;
};

} // namespace vesmor::ManagerParts

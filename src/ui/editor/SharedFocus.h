#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace vesmor {

// The cells of the inline editor that take the keyboard focus, in their Tab order.
enum class EditField { date, check, payee, category, tags, payment, deposit, memo };

// One focus shared by the cells of an editor: which cell holds it, moving it to a cell, and a
// signal with the cell before and after every move. A field outside an editor (a split line,
// a sheet) simply keeps its own focus and never appears here.
class SharedFocus : public QObject {
    Q_OBJECT
public:
    explicit SharedFocus(QObject* parent = nullptr);

    // The cell is `widget` and everything inside it.
    void add(EditField field, QWidget* widget);
    QWidget* widget(EditField field) const { return cells_.value(field); }

    // The cell holding the keyboard focus now, if any.
    std::optional<EditField> current() const { return current_; }
    // Gives the cell the keyboard focus, by default the way the Tab key would (which selects a
    // field's text).
    void set(EditField field, Qt::FocusReason reason = Qt::TabFocusReason);

Q_SIGNALS:
    void moved(std::optional<vesmor::EditField> before, std::optional<vesmor::EditField> now);

private:
    std::optional<EditField> cellOf(const QWidget* widget) const;
    void follow(QWidget* now);

    QHash<EditField, QPointer<QWidget>> cells_;
    std::optional<EditField> current_;
};

} // namespace vesmor

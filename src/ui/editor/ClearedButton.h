#pragma once

#include <QToolButton>

namespace vesmor {

// The Clr cell: a plain button showing the cleared mark ("" open circle, "*" green check,
// "X" blue arrow). A click marks a transaction cleared or not cleared again; a reconciled one
// stays as it is, its status changes only in the details.
class ClearedButton : public QToolButton {
    Q_OBJECT
public:
    explicit ClearedButton(QWidget* parent = nullptr);

    QString cleared() const { return cleared_; }
    void setCleared(const QString& cleared);

    // The mark a click turns `cleared` into.
    static QString toggled(const QString& cleared);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clearedEdited(const QString& cleared);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString cleared_;
};

} // namespace vesmor

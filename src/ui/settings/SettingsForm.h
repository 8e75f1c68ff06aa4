#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

// The pieces the Settings window's forms are built from: titled sections on a card, help texts
// and a stepper whose label carries its value.
namespace vesmor {

// A section of a form: its title over a rounded card that holds the rows.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    void addRow(QWidget* row);
    void addRow(QLayout* row);

private:
    QLabel* title_;
    QVBoxLayout* rows_;
};

// A help line under a control: caption size, the secondary text colour, wrapped.
QLabel* helpLabel(const QString& text, QWidget* parent = nullptr);

// A number between two bounds, changed one step at a time with the arrows (or the Up and Down
// keys), shown only in its label: "Show scheduled transactions up to 45 days ahead".
class Stepper : public QWidget {
    Q_OBJECT
public:
    using LabelText = std::function<QString(int)>;

    Stepper(int minimum, int maximum, LabelText labelText, QWidget* parent = nullptr);

    int value() const { return value_; }
    // Shows the value without announcing it as the user's change.
    void setValue(int value);

    QLabel* label() const { return label_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

Q_SIGNALS:
    // The user stepped to a new value.
    void stepped(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int by);
    void refresh();

    int minimum_;
    int maximum_;
    int value_;
    LabelText labelText_;
    QLabel* label_;
    QToolButton* up_;
    QToolButton* down_;
};

// A file path on at most two lines, shortened in the middle when longer, aligned to the
// trailing edge and selectable for copying; the whole path is its tooltip.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& path);

    // The lines `path` is shown in at `width` pixels.
    static QStringList lines(const QString& path, const QFontMetrics& metrics, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QString path_;
};

} // namespace vesmor

#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;

namespace vesmor {

// A row of joined, checkable buttons of which exactly one is chosen, for a handful of options.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const QString& name, const QStringList& options, QWidget* parent = nullptr);

    int current() const;
    // An index of no option clears the choice.
    void setCurrent(int index);
    QPushButton* segment(int index) const;

Q_SIGNALS:
    // The user chose another option.
    void chosen(int index);

private:
    QButtonGroup* group_;
};

} // namespace vesmor

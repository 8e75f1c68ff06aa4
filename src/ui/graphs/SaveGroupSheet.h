#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vesmor {

// Asks for the name under which the ticked accounts are saved as a group. `commit` gets the
// typed name and says whether it was taken; the sheet then closes.
class SaveGroupSheet : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<bool(const QString& typed)>;

    SaveGroupSheet(int selectedCount, Commit commit, QWidget* parent = nullptr);

    void save();

private:
    Commit commit_;
    QLineEdit* name_;
    QPushButton* save_;
};

} // namespace vesmor

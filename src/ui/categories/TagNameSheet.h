#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vesmor {

class AppStore;

// Asks for the name of a new tag, or a new name for a tag (merging it into another tag of that
// name). Closes once the store took the name; otherwise stays open with the text as typed.
class TagNameSheet : public QWidget {
    Q_OBJECT
public:
    using OnDone = std::function<void(const QString& name)>;

    TagNameSheet(
        AppStore& store, const std::optional<QString>& original, OnDone onDone, QWidget* parent = nullptr);

    void save();

private:
    AppStore& store_;
    std::optional<QString> original_;
    OnDone onDone_;
    QLineEdit* name_;
    QPushButton* ok_;
};

} // namespace vesmor

#pragma once

#include <QWidget>

namespace vesmor {

// Stands in for a page or sheet whose own view is not part of the program yet: its title, so
// that navigation to it can be seen and tested.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return title_; }

private:
    QString title_;
};

} // namespace vesmor

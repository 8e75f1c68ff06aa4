#pragma once

#include <QWidget>

namespace vesmor {

// The first window of the program while the main window is being built.
class StartWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartWindow(const QString& dataFilePath, QWidget* parent = nullptr);
};

}  // namespace vesmor

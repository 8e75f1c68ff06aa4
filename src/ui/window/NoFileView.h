#pragma once

#include <QWidget>

namespace vesmor {

class AppStore;

// The page a main window shows while no data file is open: new, open, and the recent files.
class NoFileView : public QWidget {
    Q_OBJECT
public:
    explicit NoFileView(AppStore& store, QWidget* parent = nullptr);

private:
    AppStore& store_;
};

} // namespace vesmor

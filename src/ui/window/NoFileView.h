#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace vesmor {

class AppStore;

// The page a main window shows while no data file is open: the program's name, "No file is
// open", New File… and Open File…, and the recently used files to open again with one click.
class NoFileView : public QWidget {
    Q_OBJECT
public:
    explicit NoFileView(AppStore& store, QWidget* parent = nullptr);

    QPushButton* newFileButton() const { return newFile_; }
    QPushButton* openFileButton() const { return openFile_; }
    QList<QPushButton*> recentButtons() const;

    // The title a recent file is listed under.
    static QString recentTitle(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshRecent();

    AppStore& store_;
    QPushButton* newFile_;
    QPushButton* openFile_;
    QWidget* recent_;
    QVBoxLayout* recentList_;
    QStringList shownRecent_;
    bool recentShown_ = false;
};

} // namespace vesmor

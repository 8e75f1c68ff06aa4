#pragma once

#include "window/ReturnTargets.h"

#include <QHash>
#include <QPointer>
#include <QToolBar>

class QShortcut;
class QToolButton;

namespace vesmor {

class AppStore;
class BarButton;
class DialogHost;
class ContentView;
class WindowDialogs;

// The window's toolbar: the category and tag managers on the leading side, the product name in
// the middle, and on the trailing side the way back to the page that opened the shown
// account, Download Transactions and the zero-balance switch.
class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    MainToolbar(ContentView& window, WindowDialogs& dialogs);

    // Follows the window's dialog stack, which exists only once the window's content is in place.
    void watchDialogs(DialogHost* host);

    BarButton* categoriesButton() const { return categories_; }
    BarButton* tagsButton() const { return tags_; }
    BarButton* downloadButton() const { return download_; }
    BarButton* hideZeroButton() const { return hideZero_; }
    // The back button of a target; shown only while it leads back from the shown account.
    QToolButton* backButton(ReturnTarget target) const { return back_.value(target); }
    bool isBackShown(ReturnTarget target) const;

    // Ctrl+[: back to the page of the first target, in button order, that leads back from the
    // shown account. False when there is none.
    bool goBack();

private:
    void refresh();
    void restyle();
    bool sheetUp() const;

    ContentView& window_;
    AppStore& store_;
    WindowDialogs& dialogs_;
    BarButton* categories_;
    BarButton* tags_;
    BarButton* download_;
    BarButton* hideZero_;
    QHash<ReturnTarget, QToolButton*> back_;
    QHash<ReturnTarget, QAction*> backActions_;
    QShortcut* backShortcut_;
    QPointer<DialogHost> host_;
};

} // namespace vesmor

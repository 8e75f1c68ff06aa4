#include "window/MainArea.h"

#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/NoFileView.h"

#include <QLabel>
#include <QStackedWidget>

namespace vesmor {

QWidget* createMainArea(ContentView& window)
{
    auto* pages = new QStackedWidget;
    auto* noFile = new NoFileView(window.store(), pages);
    auto* open = new QLabel(QStringLiteral("The main window is being built."), pages);
    open->setAlignment(Qt::AlignCenter);
    pages->addWidget(noFile);
    pages->addWidget(open);
    const auto update = [pages, noFile, open, &window] {
        pages->setCurrentWidget(window.store().fileOpen() ? static_cast<QWidget*>(open) : noFile);
    };
    QObject::connect(&window.store(), &AppStore::fileOpenChanged, pages, update);
    update();
    return pages;
}

} // namespace vesmor

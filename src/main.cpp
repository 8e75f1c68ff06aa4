#include "store/AppStore.h"
#include "store/DataFiles.h"
#include "themes/ThemeApplier.h"
#include "window/ContentView.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationVersion(QStringLiteral(VESMOR_VERSION));

    vesmor::installThemes();
    vesmor::AppStore store;
    store.start();
    vesmor::ContentView window(store);
    window.show();
    return app.exec();
}

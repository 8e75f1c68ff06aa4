#include "app/StartWindow.h"
#include "store/DataFiles.h"
#include "themes/ThemeApplier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationName(QStringLiteral("Vesmor"));
    QApplication::setApplicationVersion(QStringLiteral(VESMOR_VERSION));

    vesmor::installThemes();
    vesmor::StartWindow window(vesmor::startupPath());
    window.show();
    return app.exec();
}

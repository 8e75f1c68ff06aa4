/*
 * Fills a plain window with one label giving the data file's path, which the mouse can select so
 * that it can be copied.
 */
#include "app/StartWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

StartWindow::StartWindow(const QString& dataFilePath, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vesmor"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Data file: %1").arg(dataFilePath), this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    resize(640, 200);
}

}  // namespace vesmor

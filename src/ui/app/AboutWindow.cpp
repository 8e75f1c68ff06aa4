/*
 * Sets up a fixed-size window with a title and a close button, whose single content widget can be
 * replaced.
 */
#include "app/AboutWindow.h"

#include "app/AboutView.h"

#include <QVBoxLayout>

namespace vesmor {

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Vesmor"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // setContent() adds to the window's layout, so the layout must exist by now.
    setContent(new AboutView);
}

void AboutWindow::setContent(QWidget* content)
{
    delete content_;
    content_ = content;
    content_->setParent(this);
    layout()->addWidget(content_);
}

} // namespace vesmor

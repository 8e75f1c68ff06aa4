#include "app/AboutWindow.h"

#include "app/Branding.h"
#include "themes/ThemedText.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

namespace {
QWidget* makeDefaultContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(8);
    auto* icon = new QLabel(content);
    icon->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* name = new QLabel(QStringLiteral("Vesmor"), content);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 2.3);
    font.setBold(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* version = new QLabel(QStringLiteral("Version ") + Branding::version(), content);
    version->setAlignment(Qt::AlignCenter);
    setTextRole(version, TextRole::secondary);
    column->addWidget(version);
    column->addStretch();
    return content;
}
} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Vesmor"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setContent(makeDefaultContent());
}

void AboutWindow::setContent(QWidget* content)
{
    delete content_;
    content_ = content;
    content_->setParent(this);
    layout()->addWidget(content_);
}

} // namespace vesmor

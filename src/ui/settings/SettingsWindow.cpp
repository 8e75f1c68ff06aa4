#include "settings/SettingsWindow.h"

#include "settings/GeneralSettingsView.h"
#include "settings/ThemeSettingsView.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {
QIcon tabIcon(const QString& glyph, const QPalette& palette)
{
    return QIcon(Glyphs::pixmap(glyph, palette.color(QPalette::WindowText), 16, 2.0));
}
} // namespace

SettingsWindow::SettingsWindow(AppStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , store_(store)
    , tabs_(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    tabs_->setDocumentMode(true);
    general_ = new GeneralSettingsView(store_, tabs_);
    appearance_ = new ThemeSettingsView(ThemeStore::shared(), tabs_);
    tabs_->addTab(general_, tabIcon(QStringLiteral("gearshape"), palette()), QStringLiteral("General"));
    tabs_->addTab(
        appearance_, tabIcon(QStringLiteral("paintpalette"), palette()), QStringLiteral("Appearance"));
    column->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &SettingsWindow::fitTab);
    fitTab();
}

SettingsWindow::Tab SettingsWindow::tab() const
{
    return tabs_->currentWidget() == appearance_ ? Tab::appearance : Tab::general;
}

void SettingsWindow::showTab(Tab tab)
{
    tabs_->setCurrentWidget(tab == Tab::appearance ? static_cast<QWidget*>(appearance_) : general_);
}

// Each tab has its own fixed size; the window takes the size of the tab it shows.
void SettingsWindow::fitTab()
{
    const QSize content
        = tab() == Tab::appearance ? ThemeSettingsView::tabSize : GeneralSettingsView::tabSize;
    const int bar = tabs_->tabBar()->sizeHint().height() + layout()->contentsMargins().top();
    QSize size(content.width(), content.height() + bar);
    // On a small screen the tabs scroll rather than reach below its edge.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    setFixedSize(size);
    keepOnScreen();
}

// A wider tab grows the window to the right of where it stands: it moves back onto the screen
// rather than leave part of itself past the edge.
void SettingsWindow::keepOnScreen()
{
    QScreen* shownOn = screen();
    if (!isVisible() || !shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint at(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - frame.width() + 1)),
        std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - frame.height() + 1)));
    if (at != frame.topLeft())
        move(pos() + (at - frame.topLeft()));
}

} // namespace vesmor

#include "themes/ThemeApplier.h"

#include "themes/PaletteAppearance.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedStyle.h"
#include "themes/ThemedText.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace vesmor {

namespace {

QPointer<ThemeApplier>& installed()
{
    static QPointer<ThemeApplier> applier;
    return applier;
}

// Qt gives these classes palettes of the desktop's own; each gets the themed one as well so
// that the most specific match still carries the theme.
const char* const themedClasses[] = {
    "QWidget",
    "QAbstractButton",
    "QToolButton",
    "QCheckBox",
    "QRadioButton",
    "QHeaderView",
    "QAbstractItemView",
    "QMessageBoxLabel",
    "QTabBar",
    "QLabel",
    "QGroupBox",
    "QMenu",
    "QMenuBar",
    "QTextEdit",
    "QTextControl",
    "QLineEdit",
    "QComboBox",
};

} // namespace

ThemeApplier::ThemeApplier(ThemeStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
    connect(&store_, &ThemeStore::appearanceRequested, this, &ThemeApplier::apply);
    qApp->installEventFilter(this);
    apply();
}

ThemeApplier::~ThemeApplier()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

ThemeApplier* ThemeApplier::instance()
{
    return installed();
}

void ThemeApplier::apply()
{
    scheduled_ = false;
    applying_ = true;
    theme_ = store_.effective();
    system_ = QGuiApplication::palette();
    const QPalette palette = ThemePalettes::themed(theme_, system_);
    for (const char* className : themedClasses)
        QApplication::setPalette(palette, className);
    QToolTip::setPalette(palette);
    applying_ = false;
    // Windows take up a class palette through a posted event; the colours that derive from
    // their palettes are set once that has happened.
    QMetaObject::invokeMethod(this, &ThemeApplier::finishApply, Qt::QueuedConnection);
}

void ThemeApplier::finishApply()
{
    Q_EMIT restyling(theme_);
    restyleTextRoles();
    // Widgets that paint theme colours themselves read them afresh when they repaint.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
    Q_EMIT applied(theme_);
}

void ThemeApplier::scheduleApply()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (scheduled_)
            apply();
    });
}

bool ThemeApplier::eventFilter(QObject* watched, QEvent* event)
{
    // A change of the desktop's palette makes Qt drop the class palettes; they are given again
    // at once. The palette changes that the class palettes themselves announce are no reason.
    if (watched == qApp && !applying_) {
        const bool desktopChanged = event->type() == QEvent::ThemeChange
            || event->type() == QEvent::StyleChange
            || (event->type() == QEvent::ApplicationPaletteChange && QGuiApplication::palette() != system_);
        if (desktopChanged)
            scheduleApply();
    }
    return false;
}

void onThemeRestyle(QObject* receiver, std::function<void(const Theme&)> restyle)
{
    if (ThemeApplier* applier = ThemeApplier::instance()) {
        QObject::connect(applier, &ThemeApplier::restyling, receiver, restyle);
        return;
    }
    ThemeStore& store = ThemeStore::shared();
    QObject::connect(&store, &ThemeStore::appearanceRequested, receiver,
        [&store, restyle = std::move(restyle)] { restyle(store.effective()); });
}

ThemeApplier& installThemes()
{
    if (ThemeApplier* existing = installed())
        return *existing;
    ThemeStore& store = ThemeStore::shared();
    // Before the desktop's appearance is read: a new style can reset the application palette.
    QApplication::setStyle(new ThemedStyle(QApplication::style()->name()));
    store.setSystemAppearance(new PaletteAppearance(qApp));
    auto* applier = new ThemeApplier(store, qApp);
    installed() = applier;
    return *applier;
}

} // namespace vesmor

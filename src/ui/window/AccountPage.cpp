/*
 * Stacks one back bar per return target above an account's pane and shows the bars whose target
 * names that account. The constructor builds the whole set once, and refresh() then only toggles
 * visibility whenever the store reports changed return targets. A click just sets the window's
 * selection; dropping spent targets is left to whoever listens for that change.
 */
#include "window/AccountPage.h"

#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "widgets/ProminentButton.h"
#include "window/ContentView.h"
#include "window/Pages.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The band behind a back bar, a shade off the page, with a line under it.
class BackBar : public QWidget {
public:
    explicit BackBar(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Both tints are the palette's text colour at low opacity, so they follow light and dark
        // themes. The line goes on last, over the wash: in a bar 40 high it fills row 39.
        QPainter painter(this);
        QColor wash = palette().color(QPalette::WindowText);
        wash.setAlphaF(0.04f);
        painter.fillRect(rect(), wash);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.14f);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
};

} // namespace

AccountPage::AccountPage(ContentView& window, qint64 accountID, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , accountID_(accountID)
{
    setObjectName(QStringLiteral("accountPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (ReturnTarget target : ReturnTargets::all()) {
        auto* bar = new BackBar(this);
        bar->setObjectName(QStringLiteral("backBar-") + ReturnTargets::page(target).caseName());
        auto* row = new QHBoxLayout(bar);
        // The bottom margin is one more than the top because the painted line takes the last row,
        // which leaves 8 clear on either side of the button.
        row->setContentsMargins(14, 8, 14, 9);
        auto* button = new QPushButton(ReturnTargets::backLabel(target), bar);
        button->setToolTip(ReturnTargets::tooltip(target));
        setProminent(button);
        const auto paintChevron
            = [button] { button->setIcon(plateIcon(button, QStringLiteral("chevron.backward"), 12)); };
        onThemeRestyle(button, [paintChevron](const Theme&) { paintChevron(); });
        paintChevron();
        connect(button, &QPushButton::clicked, this,
            [this, target] { window_.setSelection(ReturnTargets::page(target)); });
        row->addWidget(button);
        row->addStretch();
        column->addWidget(bar);
        bars_.insert(target, bar);
    }
    // Added after the bars so that it sits below them; hidden bars take no room, and the stretch
    // gives the pane the remaining height.
    pane_ = Pages::accountPane(window_, accountID_);
    column->addWidget(pane_, 1);
    connect(&window_.store(), &AppStore::returnTargetsChanged, this, &AccountPage::refresh);
    refresh();
}

void AccountPage::refresh()
{
    // Every target has an entry in bars_ because the constructor fills it from the same list, so
    // this may run only after that loop.
    const QList<ReturnTarget> naming = ReturnTargets::naming(window_.store(), accountID_);
    for (ReturnTarget target : ReturnTargets::all())
        bars_.value(target)->setVisible(naming.contains(target));
}

} // namespace vesmor

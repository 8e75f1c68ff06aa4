#pragma once

#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include "support/TxnFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace vesmor::test {

// Lets queued work and short timers run.
inline void settle(int ms = 0)
{
    if (ms > 0)
        QTest::qWait(ms);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A started store on a fresh file and a shown, active window to put editor fields in, so that
// focus and key events behave as they do for a user.
class EditorWidgetFixture : public TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        installThemes();
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        column = new QVBoxLayout(window.get());
    }
    void TearDown() override
    {
        window.reset();
        ThemeStore::shared().apply(Theme::standard(), false);
        settle();
        TxnFixture::TearDown();
    }

    // Shows the window with `widget` (and a neighbour that can take the focus) in it.
    template<class W> W* place(W* widget)
    {
        column->addWidget(widget);
        return widget;
    }
    void showWindow()
    {
        if (!neighbour) {
            neighbour = new QLineEdit(window.get());
            neighbour->setObjectName(QStringLiteral("neighbour"));
            column->addWidget(neighbour);
            column->addStretch(1);
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_TRUE(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));
    }
    void categories(const QStringList& names)
    {
        for (const QString& name : names)
            store->db()->run("INSERT INTO categories(name) VALUES (?)", {name});
        store->reload();
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    QLineEdit* neighbour = nullptr;
};

} // namespace vesmor::test

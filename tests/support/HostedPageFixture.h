#pragma once

#include "widgets/DialogMove.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vesmor::test {

// A store on a fresh data file and one page or sheet in a window of its own, under a dialog
// stack as in a main window, shown on the offscreen screen as the active window. Widgets only:
// the support library itself links no widgets, so this stays a header.
class HostedPageFixture : public StoreFixture {
protected:
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }

    // Makes a new window of `size` (the one before goes first, with its page, as when a window
    // switches pages), puts what `makeContent` returns in it under a dialog stack that covers it,
    // shows the window and lets it settle.
    template<class Make> void showHosted(const QSize& size, Make makeContent)
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        host = new DialogHost(makeContent(), window.get());
        host->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        settle();
    }

    // A page in a column with no margins, as the main window's content holds it.
    static QWidget* inColumn(QWidget* page)
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(page);
        return content;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    DialogHost* host = nullptr;
};

} // namespace vesmor::test

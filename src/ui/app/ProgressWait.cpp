#include "app/ProgressWait.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Work done sooner than this passes without a window flashing up.
constexpr int kShowAfterMs = 300;
constexpr int kPollMs = 15;

// A label over a bar that only says "busy": how far a copy has come cannot be known up front.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(QWidget* parent, const QString& label)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("progressWait"));
        setWindowTitle(QStringLiteral("Vesmor"));
        setWindowModality(Qt::ApplicationModal);
        auto* column = new QVBoxLayout(this);
        auto* text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("progressLabel"));
        column->addWidget(text);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMinimumWidth(280);
        bar->setAccessibleName(label);
        column->addWidget(bar);
    }

protected:
    // The work cannot be cut short: Escape and the window's close button do nothing.
    void reject() override { }
};

} // namespace

void waitWithProgress(QWidget* parent, const QString& label, const std::function<bool()>& finished)
{
    if (finished())
        return;
    ProgressWindow window(parent, label);
    QEventLoop loop;
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &window, [&window] { window.show(); });
    showLater.start(kShowAfterMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished())
            loop.quit();
    });
    poll.start(kPollMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vesmor

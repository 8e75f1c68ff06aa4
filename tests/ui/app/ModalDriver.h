#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace vesmor::test {

// Answers dialogs that a call under test opens modally: every shown top-level widget of type T
// is handed, once, to `answer`, which fills it in and closes it. Lives for one test.
template<class T> class ModalDriver {
public:
    explicit ModalDriver(std::function<void(T*)> answer)
        : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    int answered() const { return int(seen_.size()); }

private:
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            T* dialog = qobject_cast<T*>(widget);
            if (!dialog || !dialog->isVisible() || handled(dialog))
                continue;
            seen_.push_back(dialog);
            answer_(dialog);
        }
    }

    bool handled(T* dialog) const
    {
        for (const QPointer<T>& seen : seen_) {
            if (seen.data() == dialog)
                return true;
        }
        return false;
    }

    std::function<void(T*)> answer_;
    std::vector<QPointer<T>> seen_;
    QTimer timer_;
};

} // namespace vesmor::test

#pragma once

#include <QWidget>

#include <functional>

namespace vesmor {

// The dashed bar a category is dropped on to become a top-level category. It lights up in the
// accent colour while a drag is over it.
class TopLevelDropBar : public QWidget {
    Q_OBJECT
public:
    // Given the dropped text; true when the drop is taken.
    using OnDrop = std::function<bool(const QString& dropped)>;

    explicit TopLevelDropBar(OnDrop onDrop, QWidget* parent = nullptr);

    bool isTargeted() const { return targeted_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    OnDrop onDrop_;
    bool targeted_ = false;
};

} // namespace vesmor

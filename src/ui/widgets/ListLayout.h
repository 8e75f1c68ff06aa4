#pragma once

#include <QLayout>
#include <QList>

namespace vesmor {

// A layout that keeps its items in one list, in the order added, and deletes them with itself;
// subclasses only say where the items go.
class ListLayout : public QLayout {
public:
    explicit ListLayout(QWidget* parent = nullptr);
    ~ListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

protected:
    const QList<QLayoutItem*>& items() const { return items_; }

private:
    QList<QLayoutItem*> items_;
};

} // namespace vesmor

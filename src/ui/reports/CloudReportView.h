#pragma once

#include "reports/SpendingCloud.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace vesmor {

class FlowLayout;

// The spending cloud: category names sized by what was spent on them, in rows that wrap, the
// block of rows centred in the page.
class CloudReportView : public QWidget {
    Q_OBJECT
public:
    CloudReportView(const QList<CloudWord>& words, QWidget* parent = nullptr);

    QList<QLabel*> wordLabels() const { return labels_; }
    QWidget* block() const { return block_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBlock();
    void restyle();

    QList<CloudWord> words_;
    QList<QLabel*> labels_;
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    QWidget* block_ = nullptr;
    FlowLayout* flow_ = nullptr;
};

} // namespace vesmor

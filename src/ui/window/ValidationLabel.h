#pragma once

#include <QWidget>

class QLabel;

namespace vesmor {

// Why a sheet cannot take what was typed: a warning mark and the sentence, in the theme's
// colour for negative things, announced to assistive technology whenever it changes.
class ValidationLabel : public QWidget {
    Q_OBJECT
public:
    explicit ValidationLabel(QWidget* parent = nullptr);

    QString text() const;
    // Shows the text; an empty text hides the label.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

} // namespace vesmor

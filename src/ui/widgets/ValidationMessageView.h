#pragma once

#include <QWidget>

class QLabel;

namespace vesmor {

// Why a sheet cannot take what was typed: a warning mark and the sentence, in the theme's
// colour for negative things, spoken by assistive technology when it appears and whenever its
// sentence changes while it is shown. The sheet decides when to show it and with which text.
class ValidationMessageView : public QWidget {
    Q_OBJECT
public:
    explicit ValidationMessageView(QWidget* parent = nullptr);
    explicit ValidationMessageView(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

Q_SIGNALS:
    // Assistive technology was told to say this.
    void announced(const QString& spoken);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void announce();

    QLabel* label_;
};

} // namespace vesmor

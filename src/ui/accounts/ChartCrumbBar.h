#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace vesmor {

class GlyphButton;

// The levels the spending ring is drilled into, in the strip's toolbar: a back button, "All
// Categories", then each level; every level but the last leads back up to itself.
class ChartCrumbBar : public QWidget {
    Q_OBJECT
public:
    explicit ChartCrumbBar(QWidget* parent = nullptr);

    // `canGoBack`: a level was chosen, not only named by the search text.
    void setPath(const QStringList& path, bool canGoBack);

    GlyphButton* backButton() const { return back_; }
    QPushButton* allButton() const { return all_; }
    // The link buttons of the levels, outermost first (the last level is plain text).
    QList<QPushButton*> levelButtons() const;
    QString currentText() const;

Q_SIGNALS:
    void backRequested();
    void pathChosen(const QStringList& path);

private:
    void clearLevels();

    GlyphButton* back_;
    QPushButton* all_;
    QHBoxLayout* row_;
    QList<QWidget*> levels_;
};

} // namespace vesmor

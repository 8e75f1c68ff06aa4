/*
 * Builds a row of breadcrumbs: a back button, a link to the top, then a chevron and a widget for
 * each level of the current path. Clicks only emit backRequested or pathChosen; the row itself
 * changes when setPath is called, which discards the old level widgets and builds new ones. The
 * level widgets and their chevrons share one list, and the lookups at the end tell them apart by
 * widget type and text.
 */
#include "accounts/ChartCrumbBar.h"

#include "themes/ThemedText.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vesmor {

namespace {

QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; }"));
    setTextRole(button, TextRole::accent);
    return button;
}

} // namespace

ChartCrumbBar::ChartCrumbBar(QWidget* parent)
    : QWidget(parent)
    , back_(new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Back one level"), this))
    , all_(linkButton(QStringLiteral("All Categories"), this))
    , row_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("chartCrumbBar"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(6);
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setAccessibleDescription(QStringLiteral("Returns to the previous level of the breakdown"));
    all_->setObjectName(QStringLiteral("allCategories"));
    row_->addWidget(back_);
    row_->addWidget(all_);
    connect(back_, &QToolButton::clicked, this, &ChartCrumbBar::backRequested);
    // An empty path stands for the top, above every level.
    connect(all_, &QPushButton::clicked, this, [this] { Q_EMIT pathChosen({}); });
}

void ChartCrumbBar::clearLevels()
{
    // Deletion waits for the event loop because a level's own click may lead here while its signal
    // is still being delivered. Hiding takes the old widgets out of view and out of the layout's
    // spacing until then.
    for (QWidget* level : std::as_const(levels_)) {
        level->hide();
        level->deleteLater();
    }
    levels_.clear();
}

void ChartCrumbBar::setPath(const QStringList& path, bool canGoBack)
{
    back_->setEnabled(canGoBack);
    clearLevels();
    for (qsizetype i = 0; i < path.size(); ++i) {
        auto* chevron = new QLabel(this);
        chevron->setObjectName(QStringLiteral("crumbChevron"));
        setTextStyle(chevron, TextStyle::caption2);
        setTextRole(chevron, TextRole::secondary);
        // The pixmap's colour is fixed here from the label's palette, so the text role is set
        // first.
        chevron->setPixmap(Glyphs::pixmap(QStringLiteral("chevron.right"),
            chevron->palette().color(QPalette::WindowText), 9, devicePixelRatioF()));
        levels_.append(chevron);
        row_->addWidget(chevron);
        QWidget* level = nullptr;
        if (i + 1 == path.size()) {
            auto* label = new QLabel(path.at(i), this);
            label->setTextFormat(Qt::PlainText);
            QFont semibold = label->font();
            semibold.setWeight(QFont::DemiBold);
            label->setFont(semibold);
            level = label;
        } else {
            auto* button = linkButton(path.at(i), this);
            // The link carries the path down to its own level: for A, B, C, the button at i = 1
            // emits A, B. It is captured by value, as the click comes after this call has
            // returned.
            const QStringList upTo = path.mid(0, i + 1);
            connect(button, &QPushButton::clicked, this, [this, upTo] { Q_EMIT pathChosen(upTo); });
            level = button;
        }
        levels_.append(level);
        row_->addWidget(level);
    }
}

QList<QPushButton*> ChartCrumbBar::levelButtons() const
{
    QList<QPushButton*> buttons;
    for (QWidget* level : levels_) {
        if (auto* button = qobject_cast<QPushButton*>(level))
            buttons.append(button);
    }
    return buttons;
}

QString ChartCrumbBar::currentText() const
{
    // Searches from the end, where the current level's label stands. Chevrons are labels too, but
    // hold a pixmap and no text, so they are passed over; with no levels the result is empty.
    for (auto it = levels_.crbegin(); it != levels_.crend(); ++it) {
        auto* label = qobject_cast<QLabel*>(*it);
        if (label && !label->text().isEmpty())
            return label->text();
    }
    return {};
}

} // namespace vesmor

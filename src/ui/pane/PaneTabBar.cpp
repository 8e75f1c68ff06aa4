/*
 * Shows the tab capsules and the search field of an account page and reports what the user does
 * with them. The bar holds no content: a click or an edit goes out as tabClicked or searchEdited,
 * and the owner answers through setCurrent and setSearch. Those setters emit neither signal, so
 * the owner can call them from its own handlers without starting a loop. The capsules are rebuilt
 * when the offered tabs change, while the search field lives as long as the bar.
 */
#include "pane/PaneTabBar.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace vesmor {

namespace {

// Scales the alpha the theme's colour already has instead of replacing it: a colour at 0.5 drawn
// with opacity 0.3 ends at 0.15.
QColor secondaryColor(const QPalette& palette, double opacity)
{
    QColor color = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette);
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A tab title on a capsule that is filled while its tab is open; never shortened or wrapped.
class TabCapsule : public QAbstractButton {
public:
    TabCapsule(const QString& title, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setCheckable(true);
        // Exclusivity is kept by PaneTabBar::setCurrent, which sets the checked state of every
        // capsule.
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        // The Tab key reaches a capsule but a mouse click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Leaves 16 pixels at each side of the title and 4 above and below, so a title 60 wide and
        // 16 high gives a capsule of 92 by 24. The fixed size policy makes this hint the actual
        // size.
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 32, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the antialiased edge inside the widget. At a height of 24 the
        // area is 23 high and the radius 11.5, which makes the ends full half circles.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = area.height() / 2;
        // The open tab keeps its stronger fill under the mouse; the faint fill is for hovering
        // over a tab that is not open.
        if (isChecked() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(secondaryColor(palette(), isChecked() ? 0.3 : 0.12));
            painter.drawRoundedRect(area, radius, radius);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (ThemePaint::showsFocus(this))
            ThemePaint::drawFocusRing(painter, area, palette(), radius);
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The fill depends on underMouse(), so entering and leaving must each ask for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// The field's rounded box: the text background outlined in the secondary colour, with the focus
// ring while its field has the focus (a text field shows where typing goes however it got there).
// It is 300 wide where the pane has room and gives up width down to `leastWidth` where it has not.
class SearchBox : public QWidget {
public:
    static constexpr int fullWidth = 300;
    static constexpr int leastWidth = 160;

    explicit SearchBox(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumWidth(leastWidth);
        setMaximumWidth(fullWidth);
    }

    // Asks for the full width so that the layout shrinks the box only when space runs out. The
    // height comes from the box's own layout.
    QSize sizeHint() const override { return {fullWidth, QWidget::sizeHint().height()}; }

    // Connects the box to the field whose focus it draws. Without this call the box still paints,
    // but never with a focus ring.
    void setField(QLineEdit* field)
    {
        field_ = field;
        field->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(palette().color(QPalette::Base));
        painter.setPen(QPen(secondaryColor(palette(), 0.35), 1));
        painter.drawRoundedRect(area, 6, 6);
        if (field_ && field_->hasFocus())
            ThemePaint::drawFocusRing(painter, area, palette(), 6);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A focus change repaints the field, not the box around it, so the box asks for its own
        // repaint. The event is only watched and still reaches the field.
        if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit* field_ = nullptr;
};

} // namespace

PaneTabBar::PaneTabBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paneTabBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 8);
    row->setSpacing(8);
    // The capsules have a container of their own, so setTabs can replace them without disturbing
    // the stretch and the search box beside them.
    tabRow_ = new QWidget(this);
    auto* tabLayout = new QHBoxLayout(tabRow_);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(8);
    row->addWidget(tabRow_);
    row->addStretch(1);

    auto* box = new SearchBox(this);
    box->setObjectName(QStringLiteral("searchBox"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 4, 8, 4);
    boxRow->setSpacing(6);
    auto* glass = new QLabel(box);
    glass->setPixmap(Glyphs::pixmap(QStringLiteral("magnifyingglass"),
        ThemePaint::secondaryText(ThemeStore::shared().effective(), palette()), 14, devicePixelRatioF()));
    boxRow->addWidget(glass);
    search_ = new QLineEdit(box);
    search_->setObjectName(QStringLiteral("paneSearch"));
    search_->setFrame(false);
    search_->setPlaceholderText(QStringLiteral("Search All Visible Columns"));
    search_->setAccessibleName(QStringLiteral("Search"));
    // The box draws the field's background.
    search_->setStyleSheet(QStringLiteral("background: transparent;"));
    boxRow->addWidget(search_, 1);
    box->setField(search_);
    // The desktop's key for finding, from anywhere in the window while the pane shows.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, typing at once replaces the previous search.
        search_->selectAll();
    });
    clear_ = new GlyphButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Clear search"), box);
    clear_->setAccessibleName(QStringLiteral("Clear search"));
    clear_->hide();
    boxRow->addWidget(clear_);
    row->addWidget(box);

    // textEdited fires for the user's typing only, not for setText, so a search text restored by
    // the owner is not reported back as an edit.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        Q_EMIT searchEdited(text);
    });
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        // Clearing through setSearch raises no textEdited, so the empty search has to be announced
        // by hand.
        setSearch({});
        Q_EMIT searchEdited({});
    });
}

void PaneTabBar::setTabs(const QList<PaneTab>& tabs)
{
    // The owner passes the tabs on each of its refreshes. Returning early for an equal list keeps
    // the existing capsules, with their focus and hover state.
    if (tabs == tabs_)
        return;
    tabs_ = tabs;
    qDeleteAll(buttons_);
    buttons_.clear();
    for (PaneTab tab : tabs_) {
        auto* button = new TabCapsule(PaneTabs::title(tab), tabRow_);
        button->setObjectName(QStringLiteral("tab-") + PaneTabs::title(tab));
        // New capsules start unchecked, so the open tab is marked again here. If the open tab is
        // not among those offered, no capsule is filled.
        button->setChecked(tab == current_);
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            // A checkable button flips itself on a click, so clicking the open tab would leave it
            // unchecked; setCurrent puts the mark back before the signal goes out.
            setCurrent(tab);
            Q_EMIT tabClicked(tab);
        });
        tabRow_->layout()->addWidget(button);
        buttons_.insert(tab, button);
    }
}

void PaneTabBar::setCurrent(PaneTab tab)
{
    current_ = tab;
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setChecked(it.key() == tab);
}

void PaneTabBar::setSearch(const QString& text)
{
    // While the user types, the owner sends the same text back through here. Setting it again
    // would move the cursor to the end in the middle of an edit.
    if (search_->text() != text)
        search_->setText(text);
    clear_->setVisible(!text.isEmpty());
}

} // namespace vesmor

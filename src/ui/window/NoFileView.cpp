/*
 * Shows a start page with a drive picture, the program name, two file buttons and a list of recent
 * files that is rebuilt only when its paths differ. The constructor lays out the fixed part once
 * and leaves an empty, hidden container; refreshRecent fills it and remembers the paths it listed.
 * After construction it runs on the store's change signal while the page is visible, and on each
 * show event, which catches up with changes made while the page was hidden. Clicks pass on the
 * store, which is held by reference and must outlive the page.
 */
#include "window/NoFileView.h"

#include "document/DataFiles.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/BrandFooter.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// A disk drive drawn in the secondary text colour: the page's picture of "your data file".
class DriveSymbol : public QWidget {
public:
    explicit DriveSymbol(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(64, 48);
        setAccessibleName(QStringLiteral("Data file"));
        // The colour is looked up in each paintEvent, so a theme change needs no more than a
        // repaint.
        onThemeRestyle(this, [this](const Theme&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
        // The 3 px pen reaches 1.5 px beyond this outline, so the body needs its margin: it spans
        // x 4 to 60 and y 12 to 40 within the fixed 64 by 48.
        const QRectF body(4, 12, 56, 28);
        painter.setPen(QPen(color, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body, 7, 7);
        // Measured from the body: the line lies at y 28, and the two dots below it at y 34, x 50
        // and 42.
        painter.drawLine(
            QPointF(body.left() + 2, body.top() + 16), QPointF(body.right() - 2, body.top() + 16));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(body.right() - 10, body.top() + 22), 2.2, 2.2);
        painter.drawEllipse(QPointF(body.right() - 18, body.top() + 22), 2.2, 2.2);
    }
};

// The scale applies to the point size the new label starts with: 2.0 on a 10 pt font gives 20 pt.
QLabel* textLine(const QString& text, double scale, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Link-styled buttons keep the accent colour through theme changes.
void paintAsLink(QPushButton* link)
{
    // Starts from the link's current palette and replaces one role, so its other colours stay. The
    // direct call below sets the first colour without waiting for a theme change.
    const auto restyle = [link](const Theme& theme) {
        QPalette colours = link->palette();
        colours.setColor(QPalette::ButtonText, ThemePaint::accent(theme, colours));
        link->setPalette(colours);
    };
    onThemeRestyle(link, restyle);
    restyle(ThemeStore::shared().effective());
}

} // namespace

NoFileView::NoFileView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 8);
    page->setSpacing(0);
    // This stretch and the equal one after the column share the spare height, which centres the
    // column and leaves the footer at the bottom edge.
    page->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(new DriveSymbol(this), 0, Qt::AlignHCenter);
    column->addWidget(textLine(QStringLiteral("Vesmor"), 2.0, QFont::DemiBold, this));
    QLabel* maker = textLine(
        QStringLiteral("Personal and household finances, by Kelmarrow"), 1.15, QFont::Normal, this);
    setTextRole(maker, TextRole::secondary);
    column->addWidget(maker);
    column->addSpacing(8);
    column->addWidget(textLine(QStringLiteral("No file is open"), 1.3, QFont::Normal, this));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    newFile_ = new QPushButton(QStringLiteral("New File…"), this);
    openFile_ = new QPushButton(QStringLiteral("Open File…"), this);
    connect(newFile_, &QPushButton::clicked, this, [this] { newDataFile(store_); });
    connect(openFile_, &QPushButton::clicked, this, [this] { openDataFile(store_); });
    buttons->addStretch();
    buttons->addWidget(newFile_);
    buttons->addWidget(openFile_);
    buttons->addStretch();
    column->addLayout(buttons);

    recent_ = new QWidget(this);
    recentList_ = new QVBoxLayout(recent_);
    recentList_->setContentsMargins(0, 8, 0, 0);
    recentList_->setSpacing(6);
    recentList_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(recent_, 0, Qt::AlignHCenter);
    recent_->hide();

    page->addLayout(column);
    page->addStretch(1);
    page->addWidget(new BrandFooter(false, this));

    // A hidden page skips the work, because showEvent refreshes the list before the page is seen
    // again.
    connect(&store_, &AppStore::changed, this, [this] {
        if (isVisible())
            refreshRecent();
    });
    refreshRecent();
}

QString NoFileView::recentTitle(const QString& path)
{
    return fileDisplayName(path);
}

// Finds the links by the object name refreshRecent gives them, so the two strings must stay equal.
// The pointers hold only until the next rebuild deletes the links.
QList<QPushButton*> NoFileView::recentButtons() const
{
    return recent_->findChildren<QPushButton*>(QStringLiteral("recentFile"));
}

void NoFileView::showEvent(QShowEvent* event)
{
    refreshRecent();
    QWidget::showEvent(event);
}

void NoFileView::refreshRecent()
{
    const QStringList files = recentFiles();
    // The flag tells "never filled" from "filled with nothing": before the first run shownRecent_
    // is empty too and would equal an empty list of files.
    if (recentShown_ && files == shownRecent_)
        return;
    recentShown_ = true;
    shownRecent_ = files;
    // takeAt gives up the layout item but leaves its widget a child of recent_, so both have to be
    // deleted or old links would stay on the page.
    while (QLayoutItem* item = recentList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    recent_->setVisible(!files.isEmpty());
    if (files.isEmpty())
        return;
    QLabel* caption = textLine(QStringLiteral("Recent"), 0.85, QFont::Normal, recent_);
    caption->setAlignment(Qt::AlignLeft);
    setTextRole(caption, TextRole::secondary);
    recentList_->addWidget(caption);
    for (const QString& path : files) {
        auto* link = new QPushButton(recentTitle(path), recent_);
        link->setObjectName(QStringLiteral("recentFile"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(QDir::toNativeSeparators(path));
        link->setStyleSheet(QStringLiteral(
            "QPushButton { border: none; padding: 0; text-align: left; background: transparent; }"));
        paintAsLink(link);
        // The path is captured by value, since the list it comes from ends with this call while
        // the link lives on.
        connect(link, &QPushButton::clicked, this, [this, path] { open(store_, path, false); });
        recentList_->addWidget(link, 0, Qt::AlignLeft);
    }
}

} // namespace vesmor

/*
 * Puts an export menu in the toolbar while a page is visible and carries out its four commands.
 * Showing and hiding the page, seen through an event filter, moves one button in and out of the
 * window's toolbar. Each command first takes a picture of the page and stops if there is none;
 * saving then asks for a file, while printing uses the picture for its layout and as a fallback.
 * Failures to draw or save are reported through the store.
 */
#include "widgets/PictureExport.h"

#include "store/AppStore.h"
#include "store/UserPrompts.h"
#include "themes/ThemeApplier.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QImageWriter>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>

#include <algorithm>

namespace vesmor {

namespace {

// In points, on each side of the paper: half an inch.
constexpr double printMargin = 36;

const QString noPicture
    = QStringLiteral("Vesmor couldn't make a picture of this page. Try again once it has finished drawing.");

// The picture's size in points: its pixels at the screen's scale.
QSizeF pointsOf(const QImage& picture)
{
    // An image of 800 by 600 pixels at ratio 2 measures 400 by 300 points.
    return QSizeF(picture.size()) / picture.devicePixelRatio();
}

// The window's `region` painted afresh into a picture of `scale` device pixels per point: text and
// charts are drawn at that resolution instead of being enlarged from the screen's pixels.
QImage drawnAt(QWidget& window, const QRect& region, double scale)
{
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off: 101
    // points at 300/72 come to 420.8, so 421 pixels.
    QImage image(QSize(qCeil(region.width() * scale), qCeil(region.height() * scale)),
        QImage::Format_ARGB32_Premultiplied);
    // An image too large to allocate comes back null, and the caller turns that into the message.
    if (image.isNull())
        return image;
    // From here on painting is in points, so the window draws at its usual size and the extra
    // pixels go into detail.
    image.setDevicePixelRatio(scale);
    // Viewers that read the resolution show the picture at the page's size.
    const int dotsPerMeter = qRound(scale * 72.0 / 0.0254);
    // Scale 2 gives 5669 dots per metre, which is 144 per inch.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(window.palette().color(QPalette::Window));
    // The region's top left corner lands on the image's origin, wherever the page lies in the
    // window.
    window.render(&image, QPoint(), QRegion(region), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

} // namespace

// The button starts without a parent and belongs to this object until a toolbar takes it in; the
// menu is the button's child and goes with it.
PictureExport::PictureExport(QWidget* page, AppStore& store, const QString& name)
    : QObject(page)
    , page_(page)
    , store_(store)
    , name_(name)
    , button_(new QToolButton)
    , menu_(new QMenu(button_))
{
    button_->setObjectName(QStringLiteral("exportButton"));
    button_->setText(QStringLiteral("Export"));
    button_->setAccessibleName(QStringLiteral("Export"));
    button_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button_->setAutoRaise(true);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setIconSize(QSize(26, 26));
    button_->setFont(styledFont(button_->font(), TextStyle::caption2));
    // A menu drawn as a plain button: no arrow beside it.
    button_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    button_->setMenu(menu_);
    menu_->addAction(QStringLiteral("Save as Image (PNG)\u2026"), this, &PictureExport::saveImage);
    menu_->addAction(QStringLiteral("Save as PDF\u2026"), this, &PictureExport::savePDF);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Copy Picture"), this, &PictureExport::copyPicture);
    menu_->addAction(QStringLiteral("Print\u2026"), this, &PictureExport::printPicture);
    setName(name);
    onThemeRestyle(button_, [this](const Theme&) { restyle(); });
    restyle();
    page_->installEventFilter(this);
    // A page already on screen has had its Show event before the filter was installed, so the
    // button is placed directly.
    if (page_->isVisible())
        showInToolbar();
}

// Outside a toolbar the button has no parent to delete it. If a toolbar has already destroyed it,
// button_ reads null and the delete does nothing.
PictureExport::~PictureExport()
{
    takeFromToolbar();
    delete button_;
}

QToolButton* PictureExport::button() const
{
    return button_;
}

void PictureExport::setName(const QString& name)
{
    name_ = name;
    button_->setToolTip(helpText());
}

QString PictureExport::helpText() const
{
    return QStringLiteral("Save this ") + name_.toLower()
        + QStringLiteral(" as a picture or PDF, copy it, or print it");
}

QString PictureExport::suggestedFileName(const QString& name, const QString& extension)
{
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    file.replace(QLatin1Char(':'), QLatin1Char('-'));
    return file + QLatin1Char('.') + extension;
}

// Only watches: the event is passed on, so the page still handles it.
bool PictureExport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == page_) {
        if (event->type() == QEvent::Show)
            showInToolbar();
        else if (event->type() == QEvent::Hide)
            takeFromToolbar();
    }
    return QObject::eventFilter(watched, event);
}

void PictureExport::showInToolbar()
{
    auto* window = qobject_cast<QMainWindow*>(page_->window());
    QToolBar* toolbar = window ? window->findChild<QToolBar*>() : nullptr;
    // A second Show in the same window ends here instead of adding the button twice. A page that
    // has moved to another window goes on, and leaves the old toolbar first.
    if (!toolbar || toolbar == toolbar_)
        return;
    takeFromToolbar();
    toolbar_ = toolbar;
    placed_ = toolbar->addWidget(button_);
    placed_->setVisible(true);
    // Reparented now, the button would come last in the window's Tab order, between the page's
    // header and whatever the page builds after it; it belongs with the toolbar's buttons.
    QWidget* before = nullptr;
    // Goes once round the focus chain, back to the window, and keeps the last toolbar widget that
    // is neither the button nor one of its children. If there is none, the Tab order stays as it
    // is.
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget != button_ && toolbar->isAncestorOf(widget) && !button_->isAncestorOf(widget))
            before = widget;
    }
    if (before)
        QWidget::setTabOrder(before, button_);
}

void PictureExport::takeFromToolbar()
{
    // toolbar_ turns null by itself when the toolbar is destroyed, but placed_ is a plain pointer
    // and may then dangle, so it is used only while the toolbar lives.
    if (toolbar_ && placed_) {
        toolbar_->removeAction(placed_);
        // The toolbar deletes the action's holder but not the button, which we keep.
        button_->setParent(nullptr);
    }
    toolbar_ = nullptr;
    placed_ = nullptr;
}

void PictureExport::restyle()
{
    // The colour is drawn into the pixmap, so the icon has to be made again whenever the theme
    // changes.
    const QColor ink = button_->palette().color(QPalette::ButtonText);
    button_->setIcon(
        QIcon(Glyphs::pixmap(QStringLiteral("square.and.arrow.up"), ink, 26, button_->devicePixelRatioF())));
}

double PictureExport::pngScale(double screenRatio)
{
    // A screen ratio of 1.25 gives 2, and a ratio of 3 stays 3.
    return std::max(2.0, screenRatio);
}

std::optional<QImage> PictureExport::picture(std::optional<double> scale)
{
    QWidget* window = page_->window();
    // A hidden or collapsed page has nothing to draw, so it goes straight to the error message
    // below.
    if (page_->isVisible() && window && window->isVisible() && page_->width() > 1 && page_->height() > 1) {
        // Drawn from the window, so that whatever lies over the page is in the picture too.
        const QRect region(page_->mapTo(window, QPoint(0, 0)), page_->size());
        const QImage image = scale ? drawnAt(*window, region, *scale) : window->grab(region).toImage();
        if (!image.isNull())
            return image;
    }
    // The failure is reported here, so callers just return when they get nothing.
    store_.setErrorMessage(noPicture);
    return std::nullopt;
}

std::optional<QString> PictureExport::chooseFile(const QString& extension, const QString& title)
{
    UserPrompts::FilePanel panel;
    panel.title = title;
    panel.proposedName = suggestedFileName(name_, extension);
    panel.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<UserPrompts::SaveChoice> chosen = store_.prompts().chooseSaveLocation(panel);
    // Cancelling the panel is not an error: the commands end without a message.
    if (!chosen || chosen->path.isEmpty())
        return std::nullopt;
    return chosen->path;
}

void PictureExport::saveImage()
{
    // Taken before the file panel opens, so the file shows the page as it was when the command was
    // chosen.
    const std::optional<QImage> image = picture(pngScale(page_->devicePixelRatioF()));
    if (!image)
        return;
    const std::optional<QString> path = chooseFile(QStringLiteral("png"), QStringLiteral("Save as Image"));
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        store_.setErrorMessage(file.errorString());
        return;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(*image)) {
        // A file error, such as a full disk, says more than the writer's own message. It is read
        // before the file is closed and removed, since those calls reset it.
        const QString reason
            = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.close();
        // Removes the partly written picture.
        file.remove();
        store_.setErrorMessage(reason);
    }
}

void PictureExport::savePDF()
{
    const std::optional<QImage> image = picture(pdfScale);
    if (!image)
        return;
    const std::optional<QString> path = chooseFile(QStringLiteral("pdf"), QStringLiteral("Save as PDF"));
    if (!path)
        return;
    const QSizeF points = pointsOf(*image);
    bool written = false;
    {
        // The inner block ends the writer's life, and with it its hold on the file, before the
        // size is checked below.
        QPdfWriter pdf(*path);
        pdf.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        // At 72 units per inch one unit is one point, so the rectangle in points fills the page
        // exactly.
        pdf.setResolution(72);
        QPainter painter;
        if (painter.begin(&pdf)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Compressed without loss: a JPEG blurs the edges of text and lines.
            painter.setRenderHint(QPainter::LosslessImageRendering);
            painter.drawImage(QRectF(QPointF(0, 0), points), *image);
            written = painter.end();
        }
    }
    // The painter can end well although nothing reached the disk; a missing file also has size 0.
    if (!written || QFile(*path).size() == 0)
        store_.setErrorMessage(QStringLiteral("Vesmor couldn't save the PDF."));
}

void PictureExport::copyPicture()
{
    const std::optional<QImage> image = picture();
    if (!image)
        return;
    QApplication::clipboard()->setImage(*image);
    store_.setStatusMessage(QStringLiteral("Copied the picture."));
}

// A picture of 800 by 600 points on paper of 595 by 842 goes landscape, leaving 770 by 523 inside
// the margins. The ratios are 0.96 and 0.87, so the scale is 0.87. A square picture counts as
// wide.
PictureExport::PrintLayout PictureExport::printLayout(const QSizeF& points, const QSizeF& paperPortrait)
{
    // Sides of a point or less count as 1, so the division below never meets zero.
    const double width = points.width() > 1 ? points.width() : 1;
    const double height = points.height() > 1 ? points.height() : 1;
    const bool landscape = points.width() >= points.height();
    const QSizeF paper = landscape ? paperPortrait.transposed() : paperPortrait;
    const double scale = std::min(
        {1.0, (paper.width() - 2 * printMargin) / width, (paper.height() - 2 * printMargin) / height});
    return {landscape ? QPageLayout::Landscape : QPageLayout::Portrait, scale};
}

void PictureExport::printPicture()
{
    const std::optional<QImage> image = picture();
    if (!image)
        return;
    const QSizeF points = pointsOf(*image);
    QPrinter printer(QPrinter::HighResolution);
    const PrintLayout layout = printLayout(points, printer.pageLayout().pageSize().size(QPageSize::Point));
    printer.setPageOrientation(layout.orientation);
    printer.setPageMargins(QMarginsF(printMargin, printMargin, printMargin, printMargin), QPageLayout::Point);
    auto* dialog = new QPrintDialog(&printer, page_->window());
    // The dialog is deleted when exec returns, so its pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // At 600 dots per inch a point is 8.33 device units. Multiplied by the layout's scale, this
    // lets everything below be drawn in points.
    const double devicePerPoint = printer.resolution() / 72.0;
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(layout.scale * devicePerPoint, layout.scale * devicePerPoint);
    QWidget* window = page_->window();
    // The dialog runs its own event loop, so the page may have been hidden meanwhile; the picture
    // taken beforehand is printed then.
    if (!page_->isVisible() || !window) {
        painter.drawImage(QRectF(QPointF(0, 0), points), *image);
        return;
    }
    // The page is drawn straight onto the paper, so its text and charts take the printer's
    // resolution rather than the screen's pixels.
    const QRect region(page_->mapTo(window, QPoint(0, 0)), page_->size());
    window->render(&painter, QPoint(), QRegion(region), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

} // namespace vesmor

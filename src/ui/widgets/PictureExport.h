#pragma once

#include <QImage>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <optional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace vesmor {

class AppStore;

// Saves what a page shows as a PNG picture or a one-page PDF, copies it to the clipboard, or
// prints it. While the page is on screen its window's toolbar carries an "Export" menu for it.
// The picture is the page's region as the window draws it, so anything lying over the page
// there is in it too. The page only gives a name, for the menu's help and the file names.
class PictureExport : public QObject {
    Q_OBJECT
public:
    // Owned by `page`.
    PictureExport(QWidget* page, AppStore& store, const QString& name);
    ~PictureExport() override;

    const QString& name() const { return name_; }
    void setName(const QString& name);

    // "Save this net worth graph as a picture or PDF, copy it, or print it".
    QString helpText() const;
    // The name with "/" and ":" made "-", then the extension: "A-B- C.png".
    static QString suggestedFileName(const QString& name, const QString& extension);

    // The page's region now, or nothing (then the store shows why): at the screen's pixel
    // ratio, or drawn afresh at `scale` device pixels per point for a sharper picture.
    std::optional<QImage> picture(std::optional<double> scale = std::nullopt);

    // Device pixels per point of a saved PNG (at least twice the screen's) and of the PDF's
    // picture (print resolution, 300 pixels per inch).
    static double pngScale(double screenRatio);
    static constexpr double pdfScale = 300.0 / 72.0;
    void saveImage();
    void savePDF();
    void copyPicture();
    void printPicture();

    // How a picture of `points` is laid out on the printer's paper: landscape for a wide
    // picture, 36-point margins, and a scale that fits it but never enlarges it.
    struct PrintLayout {
        QPageLayout::Orientation orientation;
        double scale;
    };
    static PrintLayout printLayout(const QSizeF& points, const QSizeF& paperPortrait);

    // The toolbar button while the page is shown.
    QToolButton* button() const;
    QMenu* menu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showInToolbar();
    void takeFromToolbar();
    void restyle();
    std::optional<QString> chooseFile(const QString& extension, const QString& title);

    QWidget* page_;
    AppStore& store_;
    QString name_;
    // The toolbar owns the button while it shows it, and a closing window may delete its
    // toolbar before its pages.
    QPointer<QToolButton> button_;
    QMenu* menu_;
    QPointer<QToolBar> toolbar_;
    QAction* placed_ = nullptr;
};

} // namespace vesmor

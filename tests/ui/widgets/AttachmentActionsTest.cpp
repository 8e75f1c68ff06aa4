/*
 * Covers opening and printing of attachments, and the scale at which pictures are printed. The
 * fixture writes a real file, attaches it to a new transaction and catches what would go to the
 * desktop, so a test can look at the URL handed over without starting another program. Q_OBJECT in
 * a source file is why the moc output is included at the end.
 */
#include "widgets/AttachmentActions.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

using namespace vesmor;

namespace {

// Stands in for the desktop: records the files it was asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // The handler is called by name through the meta-object system, so "open" must stay a slot
    // that takes a QUrl.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The registration holds for the whole process, so it is taken back before this object goes.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

class AttachmentActionsTest : public test::StoreFixture {
protected:
    // Writes the bytes to a scratch file, attaches it to a fresh transaction and returns that
    // transaction's id, which the tests pass on as the owner.
    qint64 attach(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The account is made on the first call and shared by later ones; 0 means there is none
        // yet.
        if (!account)
            account = makeAccount(QStringLiteral("Checking"));
        const qint64 txn = makeTxn(account, QStringLiteral("2024-05-01"), -500);
        EXPECT_TRUE(attachFile(*store, path(name), txn, AttachmentOwner::transaction));
        return txn;
    }
    OpenedFiles desktop;
    qint64 account = 0;
};

TEST(AttachmentPrintScaleTest, PicturesShrinkToFitTheMarginsAndAreNeverEnlarged)
{
    // The expected scales leave 540 by 720 of the page, 72 less each way. A picture of 1080 by 720
    // gives 540/1080 = 0.5 across and 720/720 = 1 down, and the smaller one counts; 270 by 360
    // would give 2 both ways and is held at 1.
    const QSizeF letter(612, 792);
    struct Case {
        QSizeF picture;
        double scale;
    };
    const QList<Case> cases {
        {{270, 360}, 1.0}, // small: printed as it is
        {{1080, 720}, 540.0 / 1080}, // wide: the width decides
        {{540, 2160}, 720.0 / 2160}, // tall: the height decides
        {{0, 0}, 1.0}, // sides of a point or less count as one
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(attachmentPrintScale(letter, c.picture), c.scale) << c.picture.width();
}

TEST_F(AttachmentActionsTest, OpeningHandsAPrivateCopyToTheDesktop)
{
    const qint64 txn = attach(QStringLiteral("receipt.txt"), "paid");
    openAttachment(*store, txn, AttachmentOwner::transaction);
    ASSERT_EQ(desktop.urls.size(), 1);
    const QString copy = desktop.urls.constFirst().toLocalFile();
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/receipt.txt")));
    EXPECT_NE(copy, path(QStringLiteral("receipt.txt")));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("paid"));
}

TEST_F(AttachmentActionsTest, FilesThatAreNotPicturesArePrintedFromTheirOwnProgram)
{
    for (const QString& name : {QStringLiteral("statement.PDF"), QStringLiteral("notes.txt")}) {
        desktop.urls.clear();
        // Emptied along with the URLs on each pass, or the second file could pass on the message
        // left by the first.
        store->setStatusMessage(QString());
        const qint64 txn = attach(name, "%PDF-1.4 not really");
        printAttachment(*store, txn, AttachmentOwner::transaction);
        EXPECT_EQ(desktop.urls.size(), 1) << name.toStdString();
        EXPECT_EQ(store->statusMessage(), QStringLiteral("Opened in its own app. Use Print there."));
    }
}

} // namespace

#include "AttachmentActionsTest.moc"

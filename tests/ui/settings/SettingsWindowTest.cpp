/*
 * Operates the settings window over the main window fixture's store and checks both directions: a
 * click or choice is written to AppSettings at once, and a value written to AppSettings from
 * elsewhere shows up in the controls. After such an outside write a test calls settle() before it
 * reads the controls. Some settings reach further, so an open window's amounts, the learned payees
 * in the database and the desktop's folder opening are checked too. The line breaking of long
 * paths is tested on its own, with font metrics and no window.
 */
#include "support/WidgetShot.h"
#include "ui/window/MainWindowFixture.h"

#include "core/Money.h"
#include "import/PayeeRules.h"
#include "prefs/AppSettings.h"
#include "settings/GeneralSettingsView.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWindow.h"
#include "settings/ThemeSettingsView.h"
#include "sidebar/SidebarColumn.h"
#include "themes/ThemeApplier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

using namespace vesmor;

namespace {

// Stands in for the file manager: records the folders it was asked to show.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    // While this object lives, Qt passes file addresses to its open() slot instead of to the
    // desktop. The slot is found by name at run time, so the class needs Q_OBJECT and the moc
    // include at the end.
    FolderOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Without this the handler would go on pointing at a destroyed object.
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

// An amount drawn with the currency symbol, as pages draw their totals: it is drawn again
// whenever the store announces a change.
class SymbolAmount : public QLabel {
public:
    SymbolAmount(AppStore& store, qint64 cents, QWidget* parent)
        : QLabel(parent)
    {
        // The cents are fixed, but the text is formatted anew on each call, so a changed currency
        // shows. Connecting doesn't run the lambda, hence the direct call for the first text, and
        // naming this label as context ends the connection when the label is destroyed.
        const auto draw = [this, cents] { setText(Money::formatWithSymbol(cents)); };
        connect(&store, &AppStore::changed, this, draw);
        draw();
    }
};

class SettingsWindowTest : public test::MainWindowFixture {
protected:
    // Themes are installed before any window exists. The settings window refers to the store, so
    // it can be made only after the base fixture has set that up.
    void SetUp() override
    {
        installThemes();
        MainWindowFixture::SetUp();
        settings = std::make_unique<SettingsWindow>(*store);
        settings->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.get()));
        settle();
    }

    void TearDown() override
    {
        // The window goes before the store that it refers to.
        settings.reset();
        MainWindowFixture::TearDown();
    }

    GeneralSettingsView& general() const { return *settings->general(); }

    // Picks an entry of a picker as the user does.
    static void choose(QComboBox* picker, const QString& text)
    {
        // Setting the index alone emits no activated(), which the picker sends for a user's
        // choice, so it is sent by hand. Settling lets the written setting reach whatever listens
        // to it.
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
        settle();
    }

    static QStringList entries(QComboBox* picker)
    {
        QStringList list;
        // Separators carry no item data while real entries do, so a missing value marks a divider
        // and becomes "-".
        for (int i = 0; i < picker->count(); ++i)
            list << (picker->itemData(i).isValid() ? picker->itemText(i) : QStringLiteral("-"));
        return list;
    }

    // An optional keeps a missing value apart from a stored 0: an empty result equals no number,
    // so the comparison fails.
    static std::optional<qint64> storedInt(const char* key)
    {
        return AppSettings::intValue(QString::fromLatin1(key));
    }

    static QImage shoot(QWidget& widget, const QString& name) { return test::widgetShot(widget, name); }

    std::unique_ptr<SettingsWindow> settings;
};

TEST_F(SettingsWindowTest, SteppersWriteAtOnceAndTheirLabelsFollow)
{
    Stepper* days = general().lookahead();
    // Nothing has been stored yet, so this shows the standard of 45 and the button back to it has
    // nothing to do.
    EXPECT_EQ(days->label()->text(), QStringLiteral("Show scheduled transactions up to 45 days ahead"));
    EXPECT_FALSE(general().lookaheadStandard()->isEnabled()) << "already the standard";

    // Starting at 2 puts the lower limit one click away. At 1 the label turns to the singular and
    // the button is disabled, so a second click must leave the stored 1 alone.
    AppSettings::setValue(QStringLiteral("scheduleLookaheadDays"), 2);
    settle();
    QTest::mouseClick(days->downButton(), Qt::LeftButton);
    EXPECT_EQ(storedInt("scheduleLookaheadDays"), 1);
    EXPECT_EQ(days->label()->text(), QStringLiteral("Show scheduled transactions up to 1 day ahead"));
    EXPECT_FALSE(days->downButton()->isEnabled()) << "1 is the fewest";
    QTest::mouseClick(days->downButton(), Qt::LeftButton);
    EXPECT_EQ(storedInt("scheduleLookaheadDays"), 1);
    EXPECT_TRUE(general().lookaheadStandard()->isEnabled());
    QTest::mouseClick(general().lookaheadStandard(), Qt::LeftButton);
    EXPECT_EQ(storedInt("scheduleLookaheadDays"), 45);
    EXPECT_FALSE(general().lookaheadStandard()->isEnabled());

    // From 364 the first key reaches the limit of 365 and the second must not go past it.
    AppSettings::setValue(QStringLiteral("scheduleLookaheadDays"), 364);
    settle();
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Up);
    QTest::keyClick(days, Qt::Key_Up);
    EXPECT_EQ(storedInt("scheduleLookaheadDays"), 365) << "365 is the most";
    EXPECT_FALSE(days->upButton()->isEnabled());

    Stepper* kept = general().backupsKept();
    EXPECT_EQ(kept->label()->text(), QStringLiteral("Keep the newest 30 daily backup copies"));
    // The number of backups has its own stepper and its own button back to the standard: one step
    // down stores 1, and that button stores 30 again.
    AppSettings::setValue(QStringLiteral("backupsKept"), 2);
    settle();
    QTest::mouseClick(kept->downButton(), Qt::LeftButton);
    EXPECT_EQ(storedInt("backupsKept"), 1);
    EXPECT_EQ(kept->label()->text(), QStringLiteral("Keep the newest 1 daily backup copies"));
    QTest::mouseClick(general().keptStandard(), Qt::LeftButton);
    EXPECT_EQ(storedInt("backupsKept"), 30);
}

TEST_F(SettingsWindowTest, TogglesAndLearnedPayees)
{
    QCheckBox* categories = general().smartCategories();
    EXPECT_TRUE(categories->isChecked());
    // Both switches start on, so one click each stores false.
    categories->click();
    EXPECT_EQ(AppSettings::boolValue(QStringLiteral("smartCategories")), false);
    general().smartInsights()->click();
    EXPECT_EQ(AppSettings::boolValue(QStringLiteral("smartInsights")), false);

    EXPECT_EQ(general().learnedPayees()->text(),
        QStringLiteral("Vesmor has learned 0 payees from your bank imports."));
    EXPECT_FALSE(general().forgetPayees()->isEnabled());
    learnPayee(*store, QStringLiteral("GREENLEAF MARKET 0412"), QStringLiteral("Greenleaf Market"),
        QStringLiteral("Food:Groceries"));
    // The rule was written behind the page's back; reloading the store makes the count in the page
    // follow.
    store->reload();
    settle();
    EXPECT_EQ(general().learnedPayees()->text(),
        QStringLiteral("Vesmor has learned 1 payee from your bank imports."));
    ASSERT_TRUE(general().forgetPayees()->isEnabled());
    // Forgetting empties the table, reports in the status line and disables its own button again,
    // this time without a reload by the test.
    QTest::mouseClick(general().forgetPayees(), Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM payee_rules")), 0);
    EXPECT_EQ(store->statusMessage(),
        QStringLiteral(
            "Vesmor forgot what it had learned about payees. It will learn again from your next imports."));
    EXPECT_EQ(general().learnedPayees()->text(),
        QStringLiteral("Vesmor has learned 0 payees from your bank imports."));
    EXPECT_FALSE(general().forgetPayees()->isEnabled());
}

TEST_F(SettingsWindowTest, OpeningScreenListsTheFilesAccountsAndKeepsAMissingOne)
{
    QComboBox* picker = general().openingScreen();
    const QStringList fixed {"Home", "The last screen I used", "-", "All Transactions", "Budget", "Calendar",
        "Scheduled Transactions", "-", "Account Balance", "Asset Allocation", "Expenses", "Income",
        "Income and Expenses", "Net Worth", "Custom Graphs", "Reports", "-", "Properties", "Insights",
        "Import Check"};
    EXPECT_EQ(entries(picker), fixed) << "no accounts, no divider for them";
    EXPECT_EQ(picker->currentText(), QStringLiteral("Home"));

    makeAccount(QStringLiteral("cash"));
    makeAccount(QStringLiteral("Bank"), QStringLiteral("savings"));
    makeAccount(QStringLiteral("apple"));
    settle();
    // Position 8 is just before Account Balance. The divider goes in there first and each name
    // then pushes the earlier ones down, so inserting cash, Bank and apple gives apple, Bank, cash
    // and the divider. A sort that minds case would put Bank first.
    QStringList withAccounts = fixed;
    withAccounts.insert(8, QStringLiteral("-"));
    for (const char* name : {"cash", "Bank", "apple"})
        withAccounts.insert(8, QString::fromLatin1(name));
    EXPECT_EQ(entries(picker), withAccounts) << "sorted without regard to case";

    // The setting stores a code with a kind in front, "graph:" or "account:", and not just the
    // text of the entry.
    choose(picker, QStringLiteral("Net Worth"));
    EXPECT_EQ(AppSettings::textValue(QStringLiteral("startScreen")), QStringLiteral("graph:Net Worth"));
    choose(picker, QStringLiteral("Bank"));
    EXPECT_EQ(AppSettings::textValue(QStringLiteral("startScreen")), QStringLiteral("account:Bank"));

    // An account the file lacks stays listed and chosen; a code naming nothing chooses nothing.
    AppSettings::setValue(QStringLiteral("startScreen"), QStringLiteral("account:Old Savings"));
    settle();
    EXPECT_TRUE(entries(picker).contains(QStringLiteral("Old Savings")));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Old Savings"));
    // Differs from the real code only in case. Codes are matched exactly, and a graph that doesn't
    // exist is not added to the list as a missing account is.
    AppSettings::setValue(QStringLiteral("startScreen"), QStringLiteral("graph:net worth"));
    settle();
    EXPECT_EQ(picker->currentIndex(), -1);
}

TEST_F(SettingsWindowTest, AnotherCurrencyRedrawsAmountsInAnOpenWindowAtOnce)
{
    makeAccount(QStringLiteral("Checking"));
    ContentView& window = openWindow();
    // The label belongs to the page that is open and redraws only when the store announces a
    // change, so a new text proves that choosing a currency reaches the store and not only the
    // settings.
    auto* total = new SymbolAmount(*store, -123456, area(window).router()->page());
    EXPECT_EQ(total->text(), QStringLiteral("-$1,234.56"));

    QComboBox* picker = general().currency();
    EXPECT_EQ(picker->count(), Money::currencies().size());
    EXPECT_EQ(picker->itemText(0), QStringLiteral("US Dollar (USD)"));
    // Looked up by its code and not by its text, as the code is what gets stored.
    const int euro = picker->findData(QStringLiteral("EUR"));
    ASSERT_GE(euro, 0);
    choose(picker, picker->itemText(euro));
    EXPECT_EQ(AppSettings::currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(total->text(), QStringLiteral("-€1,234.56"));

    // A code the table lacks chooses nothing, and amounts fall back to the dollar sign.
    AppSettings::setValue(QStringLiteral("currencyCode"), QStringLiteral("XYZ"));
    settle();
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(total->text(), QStringLiteral("-$1,234.56"));
}

TEST_F(SettingsWindowTest, BackupFolderIsChosenShownResetAndOpened)
{
    // Kept for later: it is where the panel should start, and what the page must show again after
    // the reset.
    const QString standard = general().backupFolder()->path();
    EXPECT_FALSE(standard.isEmpty());
    EXPECT_FALSE(general().useStandardFolder()->isEnabled());

    const QString chosen = path(QStringLiteral("My Backups"));
    QDir().mkpath(chosen);
    // The answer is prepared before the click, because the panel is asked for while the click is
    // handled.
    prompts.answerOpen(chosen);
    QTest::mouseClick(general().chooseFolder(), Qt::LeftButton);
    settle();
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels.constFirst().title, QStringLiteral("Choose a Folder for Vesmor Backups"));
    EXPECT_EQ(prompts.askedPanels.constFirst().startFolder, standard);
    EXPECT_EQ(AppSettings::textValue(QStringLiteral("backupFolderPath")), chosen);
    EXPECT_EQ(general().backupFolder()->path(), chosen);
    EXPECT_TRUE(general().useStandardFolder()->isEnabled());

    // Cancelling the panel changes nothing.
    QTest::mouseClick(general().chooseFolder(), Qt::LeftButton);
    EXPECT_EQ(AppSettings::textValue(QStringLiteral("backupFolderPath")), chosen);

    // A folder that does not exist yet is made before it is shown.
    const QString later = path(QStringLiteral("Later/Backups"));
    AppSettings::setValue(QStringLiteral("backupFolderPath"), later);
    // Created just before the click, so the request to show the folder is recorded here and no
    // file manager opens.
    FolderOpener desktop;
    QTest::mouseClick(general().showFolder(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(later).isDir());
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.constFirst().toLocalFile(), later);

    QTest::mouseClick(general().useStandardFolder(), Qt::LeftButton);
    EXPECT_EQ(AppSettings::textValue(QStringLiteral("backupFolderPath")), QString());
    EXPECT_EQ(general().backupFolder()->path(), standard);
}

TEST(PathLabelTest, LongPathsTakeTwoLinesAndLoseTheirMiddle)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString shortPath = QStringLiteral("/home/ann/Backups");
    EXPECT_EQ(PathLabel::lines(shortPath, metrics, 1000), QStringList {shortPath});
    const QString twoLines = QStringLiteral("/home/ann/Documents/Finances/Vesmor/Backups");
    // Two thirds of the measured width is too narrow for one line but enough for two, whatever
    // font the test runs with.
    const int width = metrics.horizontalAdvance(twoLines) * 2 / 3;
    const QStringList split = PathLabel::lines(twoLines, metrics, width);
    ASSERT_EQ(split.size(), 2);
    // Joined again, the lines give the whole path: a break neither drops nor adds a character.
    EXPECT_EQ(split.join(QString()), twoLines);
    // Twelve folders and a last one make a path too long for two lines of that width, so something
    // has to be left out.
    QString longPath = QStringLiteral("/home/ann");
    for (int i = 0; i < 12; ++i)
        longPath += QStringLiteral("/Folder%1").arg(i);
    longPath += QStringLiteral("/Last Folder");
    const QStringList elided = PathLabel::lines(longPath, metrics, width);
    ASSERT_EQ(elided.size(), 2);
    // The first line has to be the untouched beginning. The second starts with the ellipsis, and
    // what follows it must be the untouched end, so only the middle is lost and the last folder
    // stays readable.
    EXPECT_TRUE(longPath.startsWith(elided.at(0)));
    EXPECT_TRUE(elided.at(1).startsWith(QStringLiteral("…")));
    EXPECT_TRUE(longPath.endsWith(elided.at(1).mid(1)));
    EXPECT_TRUE(elided.at(1).endsWith(QStringLiteral("Last Folder")));
    for (const QString& line : elided)
        EXPECT_LE(metrics.horizontalAdvance(line), width);
}

TEST_F(SettingsWindowTest, EachTabHasItsSizeAndLooksRight)
{
    // An account and a learned payee give the pages something to show in the pictures.
    makeAccount(QStringLiteral("Everyday Checking"));
    learnPayee(
        *store, QStringLiteral("CITY POWER 221"), QStringLiteral("City Power"), QStringLiteral("Utilities"));
    store->reload();
    settle();
    EXPECT_EQ(settings->tab(), SettingsWindow::Tab::general);
    EXPECT_EQ(settings->tabs()->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(settings->tabs()->tabText(1), QStringLiteral("Appearance"));
    // Each tab its own size, within the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // A tab has its own width but takes at most 95 percent of the available screen, so the
    // expected value also holds on a small screen.
    EXPECT_EQ(settings->width(), qMin(GeneralSettingsView::tabSize.width(), int(screen.width() * 0.95)));
    EXPECT_LE(settings->height(), screen.height());
    // The picture is only taken here; no pixels are compared.
    shoot(*settings, QStringLiteral("settings-general"));

    // Near the screen's right edge, the wider tab brings the window back onto the screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Leaves 10 pixels to the right of the window, too little for a tab that is more than 10
    // pixels wider, so the window has to move left. The frame is measured, not just the contents,
    // as the frame has to fit too.
    settings->move(available.right() - settings->frameGeometry().width() - 10, available.top() + 10);
    settle();
    settings->showTab(SettingsWindow::Tab::appearance);
    settle();
    EXPECT_EQ(settings->width(), qMin(ThemeSettingsView::tabSize.width(), int(screen.width() * 0.95)));
    EXPECT_LE(settings->frameGeometry().right(), available.right());
    EXPECT_GE(settings->frameGeometry().left(), available.left());
    EXPECT_GE(settings->appearance()->height(), ThemeSettingsView::tabSize.height());
    shoot(*settings, QStringLiteral("settings-appearance"));

    ThemeStore::shared().apply(Theme::navyDark(), false);
    settings->showTab(SettingsWindow::Tab::general);
    shoot(*settings, QStringLiteral("settings-general-dark"));
    // The theme store is shared by the whole process, so the standard theme is put back for the
    // tests that follow.
    ThemeStore::shared().apply(Theme::standard(), false);
    settle();
}

} // namespace

#include "SettingsWindowTest.moc"

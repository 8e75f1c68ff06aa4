/*
 * Switches one page between two faces of a stacked widget: a list of reports and a single open
 * report. The list face is built once, with the saved reports, a note that stands in when there
 * are none, and a fixed catalogue. Choosing a row hands a ReportConfig to openReport, which adds a
 * ReportView as the second face; that view's backRequested signal leads to backToList, which drops
 * it and reads the saved reports again. reloadSaved fills saved_ and the rows of savedList_
 * together and in the same order, so a row number is also an index into saved_.
 */
#include "reports/ReportsPage.h"

#include "reports/ReportRows.h"
#include "reports/ReportStyle.h"
#include "reports/ReportView.h"
#include "reports/SavedReports.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/Glyphs.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The saved reports' note stands on a faint wash of the accent.
constexpr double noteTint = 0.08;

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextStyle(label, TextStyle::headline);
    return label;
}

} // namespace

// Built on the first call and shared from then on. The order here is the order on screen, and the
// handler in home() takes a row number as an index into this list, so the rows must be appended in
// the same order.
const QList<ReportsPage::CatalogueEntry>& ReportsPage::catalogue()
{
    static const QList<CatalogueEntry> entries = {
        {ReportType::accountsSummary,
            QStringLiteral("Balance of every account, grouped by type, with net worth"),
            QStringLiteral("list.bullet.rectangle")},
        {ReportType::categorySummary, QStringLiteral("Income and spending by category, with subcategories"),
            QStringLiteral("chart.pie")},
        {ReportType::lastMonth, QStringLiteral("Every transaction from last month, grouped by category"),
            QStringLiteral("calendar")},
        {ReportType::netWorthOverTime, QStringLiteral("Assets, debts and net worth at the end of each month"),
            QStringLiteral("chart.line.uptrend.xyaxis")},
        {ReportType::payeeSummary, QStringLiteral("What you paid and received from each payee"),
            QStringLiteral("person.2")},
        {ReportType::spendingCloud, QStringLiteral("Your spending categories sized by amount"),
            QStringLiteral("cloud")},
        {ReportType::spendingOverTime, QStringLiteral("Spending by month, quarter or year"),
            QStringLiteral("chart.bar")},
        {ReportType::taxSchedule, QStringLiteral("Tax-related categories grouped by tax form"),
            QStringLiteral("doc.text")},
        {ReportType::thisMonth, QStringLiteral("Every transaction this month, grouped by category"),
            QStringLiteral("calendar")},
    };
    return entries;
}

// The first widget added to a QStackedWidget becomes the current one, so the page starts on its
// list. The saved reports are not read here but in showEvent.
ReportsPage::ReportsPage(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("reportsPage"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    faces_ = new QStackedWidget(this);
    faces_->addWidget(home());
    stack->addWidget(faces_);
}

// Builds the list face and sets home_, savedList_, note_ and catalogueList_, which reloadSaved and
// backToList rely on.
QWidget* ReportsPage::home()
{
    const ColumnPage page = columnPage(this, QStringLiteral("reportsHome"), QStringLiteral("Reports"));
    home_ = page.scroll;
    QWidget* column = page.column;
    QVBoxLayout* list = page.list;
    list->addSpacing(12);

    auto* savedRow = new QHBoxLayout;
    savedRow->setSpacing(6);
    auto* bookmark = new QLabel(column);
    savedRow->addWidget(bookmark);
    savedRow->addWidget(sectionTitle(QStringLiteral("Saved Reports"), column));
    savedRow->addStretch(1);
    list->addLayout(savedRow);
    list->addSpacing(6);

    savedList_ = new ReportRowList(column);
    savedList_->setObjectName(QStringLiteral("savedReports"));
    savedList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(savedList_, &ReportRowList::rowChosen, this, [this](int row) { openReport(saved_.value(row)); });
    connect(savedList_, &QWidget::customContextMenuRequested, this, &ReportsPage::savedMenu);
    list->addWidget(savedList_);

    note_ = ReportStyle::secondary(
        QStringLiteral("Open any report below, adjust it, and press Save Report. It will be "
                       "waiting here next time."),
        column);
    // The style sheet set in restyle selects the note by this name; change one and the other must
    // follow, or the note loses its background.
    note_->setObjectName(QStringLiteral("savedReportsNote"));
    setTextStyle(note_, TextStyle::callout);
    note_->setWordWrap(true);
    note_->setContentsMargins(10, 10, 10, 10);
    list->addWidget(note_);

    list->addSpacing(14);
    list->addWidget(ReportStyle::divider(column));
    list->addSpacing(14);
    list->addWidget(sectionTitle(QStringLiteral("All Reports"), column));
    list->addSpacing(6);

    catalogueList_ = new ReportRowList(column);
    catalogueList_->setObjectName(QStringLiteral("reportCatalogue"));
    QList<ReportRowItem> rows;
    for (const CatalogueEntry& entry : catalogue())
        rows.append({ReportTypes::title(entry.type), entry.subtitle, entry.icon});
    catalogueList_->rowModel()->setRows(rows);
    connect(catalogueList_, &ReportRowList::rowChosen, this, [this](int row) {
        if (row >= 0 && row < catalogue().size())
            openReport(ReportConfig::forType(catalogue().at(row).type));
    });
    list->addWidget(catalogueList_);
    list->addStretch(1);

    // The colours are baked into a pixmap and a style sheet, which do not follow the theme by
    // themselves, so this runs again on a restyle and once below for the first look.
    const auto restyle = [this, bookmark] {
        const QColor accent = ThemePaint::accent(ThemeStore::shared().effective(), note_->palette());
        bookmark->setPixmap(Glyphs::pixmap(
            QStringLiteral("bookmark.fill"), palette().color(QPalette::WindowText), 14, devicePixelRatioF()));
        // The alpha travels inside the colour name: 0.08 of 255 is about 20, hex 14, so the sheet
        // reads "#14" followed by the accent's six digits.
        QColor tint = accent;
        tint.setAlphaF(float(noteTint));
        note_->setStyleSheet(QStringLiteral("#savedReportsNote { background: %1; border-radius: 8px; }")
                                 .arg(tint.name(QColor::HexArgb)));
    };
    onThemeRestyle(home_, [restyle](const Theme&) { restyle(); });
    restyle();
    // The ground named for the text is worked out from the window colour and the accent with the
    // same noteTint as the wash, so the two stay in step when the constant changes.
    setTextGround(note_, [](const Theme& theme, const QPalette& palette) {
        return ThemePalettes::mix(
            palette.color(QPalette::Window), ThemePaint::accent(theme, palette), noteTint);
    });
    return home_;
}

// With a report open the list is hidden, and backToList reads it again on the way back, so only a
// showing list is refreshed here.
void ReportsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!report_)
        reloadSaved();
}

void ReportsPage::reloadSaved()
{
    saved_ = savedReports(store_);
    QList<ReportRowItem> rows;
    // as_const keeps the range loop from detaching the shared list, which would copy it.
    for (const ReportConfig& config : std::as_const(saved_)) {
        rows.append(
            {config.title, ReportTypes::title(config.type) + QStringLiteral(" \u00b7 ") + config.rangeText(),
                QStringLiteral("bookmark.fill")});
    }
    savedList_->rowModel()->setRows(rows);
    // Exactly one of the two is visible: the list when there are saved reports, the note when
    // there are none.
    savedList_->setVisible(!saved_.isEmpty());
    note_->setVisible(saved_.isEmpty());
}

// A call while a report is open is ignored, so two quick activations of a row cannot stack two
// views; backToList must come first.
void ReportsPage::openReport(const ReportConfig& config)
{
    if (report_)
        return;
    report_ = new ReportView(store_, config, faces_);
    connect(report_, &ReportView::backRequested, this, &ReportsPage::backToList);
    faces_->addWidget(report_);
    faces_->setCurrentWidget(report_);
}

// Does nothing when no report is open, so it may be called at any time.
void ReportsPage::backToList()
{
    if (!report_)
        return;
    ReportView* leaving = report_;
    // Cleared before the faces change, so that from here on reportView() answers nullptr and
    // openReport accepts a new report.
    report_ = nullptr;
    faces_->setCurrentWidget(home_);
    faces_->removeWidget(leaving);
    // This slot usually runs inside the view's own backRequested signal, so deleting the view at
    // once would destroy the sender while it is still emitting. removeWidget only takes it off the
    // stack and leaves the deletion to this line.
    leaving->deleteLater();
    // The report may have been saved while it was open, so the list is read again.
    reloadSaved();
}

void ReportsPage::savedMenu(const QPoint& at)
{
    // The point is in viewport coordinates, as indexAt expects and as the mapping for popup()
    // below assumes. Below the last row the index is invalid and its row is -1, so no menu opens.
    const int row = savedList_->indexAt(at).row();
    if (row < 0 || row >= saved_.size())
        return;
    // A copy, because popup() returns at once and saved_ may be reloaded before an action is
    // chosen.
    const ReportConfig config = saved_.at(row);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open"), this, [this, config] { openReport(config); });
    menu->addAction(QStringLiteral("Delete\u2026"), this, [this, config] { confirmDelete(config); });
    menu->popup(savedList_->viewport()->mapToGlobal(at));
}

void ReportsPage::confirmDelete(const ReportConfig& config)
{
    // Only the id is kept for the answer, by value, since config is a reference that may be gone
    // by then. A config without an id deletes nothing, and the list is still read again.
    const std::optional<qint64> id = config.savedID;
    confirmation_ = confirmDestructive(this,
        QStringLiteral("Delete the saved report \u201c") + config.title + QStringLiteral("\u201d?"),
        QString(), QStringLiteral("Delete"), [this, id] {
            if (id)
                deleteSavedReport(store_, *id);
            reloadSaved();
        });
}

ReportView* ReportsPage::reportView() const
{
    return report_;
}

} // namespace vesmor

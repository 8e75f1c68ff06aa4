/*
 * Shows one report under a header with its title, period picker and save buttons. Changes to the
 * settings go through setConfig, which refreshes the header, tells listeners and schedules a
 * build; a new store revision schedules one too. The build waits for the event loop and the
 * store's file, then swaps a fresh output view into the stack in place of the spinner or the last
 * output. The config and revision last built are remembered, so a build that would repeat them
 * stops early. Saving also ends in setConfig, which carries the saved id to the header.
 */
#include "reports/ReportView.h"

#include "core/Blanks.h"
#include "database/BesideReading.h"
#include "reports/ReportCustomizeSheet.h"
#include "reports/ReportOutputView.h"
#include "reports/ReportStyle.h"
#include "reports/ReportsEngine.h"
#include "reports/SavedReports.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureExport.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

struct PeriodChoice {
    const char* label;
    const char* period;
};
// The order matters: refreshHeader pairs entry i with button i and falls back on the first one, so
// month has to stay in front.
constexpr PeriodChoice periodChoices[] = {{"Monthly", "month"}, {"Quarterly", "quarter"}, {"Yearly", "year"}};

QWidget* spinner(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    auto* busy = new QProgressBar(box);
    busy->setObjectName(QStringLiteral("reportSpinner"));
    // An empty range makes the bar show endless motion instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    busy->setAccessibleName(QStringLiteral("Building the report"));
    layout->addStretch(1);
    layout->addWidget(busy, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return box;
}

} // namespace

ReportView::ReportView(AppStore& store, const ReportConfig& config, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , config_(config)
    , atHand_(std::make_unique<ReportAtHand>())
{
    setObjectName(QStringLiteral("reportView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // header() creates the labels and buttons that refreshHeader fills in, so it has to run before
    // the refresh at the end.
    stack->addWidget(header());
    stack->addWidget(ReportStyle::divider(this));
    content_ = new QStackedWidget(this);
    // The first page added becomes the current one, so the spinner shows until the first output is
    // ready.
    content_->addWidget(spinner(content_));
    stack->addWidget(content_, 1);
    export_ = new PictureExport(this, store_, config_.title);
    connect(&store_, &AppStore::revisionChanged, this, &ReportView::scheduleBuild);
    connect(&store_, &AppStore::readingBesideFinished, this, [this] {
        // The signal matters only if the last build came back without an output; otherwise what is
        // shown does not depend on that reading.
        if (awaitingBeside_)
            scheduleBuild();
    });
    refreshHeader();
    scheduleBuild();
}

ReportView::~ReportView() = default;

QWidget* ReportView::header()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    back_ = new QToolButton(bar);
    back_->setObjectName(QStringLiteral("reportsBack"));
    back_->setText(QStringLiteral("Reports"));
    back_->setAutoRaise(true);
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(back_, &QToolButton::clicked, this, &ReportView::backRequested);
    row->addWidget(back_, 0, Qt::AlignTop);
    row->addSpacing(8);

    // The title beside the controls where both fit; on a narrow page the controls go below it,
    // and a title longer than the page still ends in "…", whole in its tooltip.
    auto* heading = new QWidget(bar);
    auto* wrap = new WrapRow(8, heading);
    row->addWidget(heading, 1);
    auto* titleBlock = new QWidget(heading);
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(1);
    title_ = new ElidedLabel(QString(), titleBlock);
    title_->setObjectName(QStringLiteral("reportTitle"));
    setTextStyle(title_, TextStyle::title2);
    subtitle_ = new ElidedLabel(QString(), titleBlock);
    subtitle_->setObjectName(QStringLiteral("reportSubtitle"));
    setTextRole(subtitle_, TextRole::secondary);
    setTextStyle(subtitle_, TextStyle::caption);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    wrap->setLeading(titleBlock);
    auto* controls = new QWidget(heading);
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    wrap->setTrailing(controls);

    period_ = new QWidget(controls);
    period_->setObjectName(QStringLiteral("periodPicker"));
    period_->setAccessibleName(QStringLiteral("Period"));
    auto* segments = new QHBoxLayout(period_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    periods_ = new QButtonGroup(period_);
    for (const PeriodChoice& choice : periodChoices) {
        auto* segment = new QPushButton(QString::fromLatin1(choice.label), period_);
        segment->setCheckable(true);
        segments->addWidget(segment);
        periods_->addButton(segment);
        connect(segment, &QPushButton::clicked, this, [this, choice] {
            // Changes a copy, because setConfig compares against config_ and would see no
            // difference if the period were set in place.
            ReportConfig changed = config_;
            changed.period = QString::fromLatin1(choice.period);
            setConfig(changed);
        });
    }
    // 220 wide where its segments' names fit in that, else as wide as they need.
    period_->setFixedWidth(std::max(220, segments->sizeHint().width()));
    controlRow->addWidget(period_);

    customize_ = new QPushButton(QStringLiteral("Customize\u2026"), controls);
    customize_->setObjectName(QStringLiteral("customizeReport"));
    connect(customize_, &QPushButton::clicked, this, &ReportView::openCustomize);
    controlRow->addWidget(customize_);

    save_ = new QPushButton(QStringLiteral("Save Report"), controls);
    save_->setObjectName(QStringLiteral("saveReport"));
    save_->setToolTip(QStringLiteral("Keep this report, with its settings, under Saved Reports"));
    setProminent(save_);
    connect(save_, &QPushButton::clicked, this, &ReportView::openSaveAlert);
    controlRow->addWidget(save_);
    saved_ = new QPushButton(QStringLiteral("Saved"), controls);
    saved_->setObjectName(QStringLiteral("savedReport"));
    saved_->setToolTip(
        QStringLiteral("This report is in your Saved Reports. Click to save its current settings again."));
    // The empty name makes saveCurrent keep the title the report has.
    connect(saved_, &QPushButton::clicked, this, [this] { saveCurrent(QString()); });
    controlRow->addWidget(saved_);

    // The icons are pixmaps drawn in one ink and for one pixel ratio, so a theme change has to
    // draw them anew.
    const auto restyle = [this] {
        const QColor ink = palette().color(QPalette::ButtonText);
        const qreal ratio = devicePixelRatioF();
        back_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("chevron.left"), ink, 14, ratio)));
        save_->setIcon(plateIcon(save_, QStringLiteral("bookmark"), 14));
        saved_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("bookmark.fill"), ink, 14, ratio)));
    };
    onThemeRestyle(bar, [restyle](const Theme&) { restyle(); });
    restyle();
    return bar;
}

// Joins the range and the filters in use, such as "selected accounts · 2 tags" after the range. An
// empty set of categories, tags or payees adds nothing, whereas the accounts are mentioned as soon
// as a choice is present, even an empty one.
QString ReportView::subtitle(const ReportConfig& config)
{
    QStringList parts;
    const DayBounds range = config.bounds();
    // A summary without a start describes a single day, so it names just the end of the range, or
    // today if that is open too.
    if (config.type == ReportType::accountsSummary && !range.from)
        parts << QStringLiteral("As of ") + range.to.value_or(QStringLiteral("today"));
    else
        parts << config.rangeText();
    if (config.accountIDs)
        parts << QStringLiteral("selected accounts");
    if (!config.categories.isEmpty())
        parts << QString::number(config.categories.size()) + QStringLiteral(" categories");
    if (!config.tags.isEmpty())
        parts << QString::number(config.tags.size()) + QStringLiteral(" tags");
    if (!config.payees.isEmpty())
        parts << QString::number(config.payees.size()) + QStringLiteral(" payees");
    return parts.join(QStringLiteral(" \u00b7 "));
}

void ReportView::setConfig(const ReportConfig& config)
{
    // Besides saving a rebuild, this ends a loop: config_ is assigned before configChanged goes
    // out, so a listener that hands the same config back stops here.
    if (config == config_)
        return;
    config_ = config;
    refreshHeader();
    export_->setName(config_.title);
    Q_EMIT configChanged(config_);
    scheduleBuild();
}

void ReportView::refreshHeader()
{
    title_->setFullText(config_.title);
    subtitle_->setFullText(subtitle(config_));
    // The period affects the header only for spending over time; other types hide the picker but
    // keep the value in their config.
    period_->setVisible(config_.type == ReportType::spendingOverTime);
    for (qsizetype i = 0; i < qsizetype(std::size(periodChoices)); ++i)
        periods_->buttons().at(i)->setChecked(config_.period == QLatin1String(periodChoices[i].period));
    // Any text but quarter and year groups by month, so the month segment stands for it.
    if (!periods_->checkedButton())
        periods_->buttons().at(0)->setChecked(true);
    // One of the two buttons shows at a time, depending on whether the report has a saved id.
    save_->setVisible(!config_.savedID);
    saved_->setVisible(config_.savedID.has_value());
}

void ReportView::scheduleBuild()
{
    // Built once the current event is over, so that the spinner (or the previous output) is on
    // screen meanwhile and a burst of changes builds once.
    if (buildPending_)
        return;
    // Stays set through the wait for the file as well, so changes made meanwhile join this build,
    // which reads config_ only when it runs.
    buildPending_ = true;
    // A change still on its way to the disk is read once it is in, not while the window waits.
    QTimer::singleShot(0, this, [this] { store_.whenFileFree(this, [this] { build(); }); });
}

void ReportView::build()
{
    // Cleared ahead of the early returns below; otherwise a build that ends there would block all
    // later ones.
    buildPending_ = false;
    // Picking Yearly and then Monthly again before the build runs leads here, with nothing left to
    // do.
    if (builtConfig_ == config_ && builtRevision_ == store_.revision())
        return;
    std::optional<ReportOutput> built = atHand_->build(store_, config_);
    // A big book's lines are read beside the window; what is shown stays until they are in.
    awaitingBeside_ = !built;
    // The built config and revision keep their old values here, so the retry after the reading is
    // not mistaken for a repeat.
    if (!built)
        return;
    builtConfig_ = config_;
    builtRevision_ = store_.revision();
    QWidget* shown = reportOutputView(*built, content_);
    // The previous output stays until the new one replaces it.
    content_->addWidget(shown);
    content_->setCurrentWidget(shown);
    if (output_) {
        // removeWidget takes the page out of the stack without deleting it, so it is deleted
        // separately, once control is back in the event loop. The spinner is not held in output_
        // and stays in the stack, hidden.
        content_->removeWidget(output_);
        output_->deleteLater();
    }
    output_ = shown;
}

// Serves both buttons: the name alert passes what was typed, the Saved button an empty name. The
// name is used only for a report not saved before, and a blank one leaves the title as it is.
void ReportView::saveCurrent(const QString& name)
{
    ReportConfig copy = config_;
    const QString trimmed = Blanks::trimmed(name);
    if (!copy.savedID && !trimmed.isEmpty())
        copy.title = trimmed;
    const std::optional<qint64> id = saveReport(store_, copy);
    // If saving fails, config_ is untouched and the header goes on offering the same button.
    if (!id)
        return;
    copy.savedID = id;
    // Goes through setConfig so that Save Report gives way to Saved and listeners learn the id.
    // When a report is saved again under the id it had, nothing differs and only the status
    // message follows.
    setConfig(copy);
    store_.setStatusMessage(
        QStringLiteral("Saved the report \u201c") + copy.title + QStringLiteral("\u201d."));
}

void ReportView::applyCustomization(const ReportConfig& customized)
{
    ReportConfig next = customized;
    // Saves without asking when the report has a title of its own or is saved already. One that
    // still has its type's standard title and no id is only shown. If saving fails, the new
    // settings are shown all the same, with the id they came with.
    if (next.title != ReportTypes::title(next.type) || next.savedID) {
        if (const std::optional<qint64> id = saveReport(store_, next))
            next.savedID = id;
    }
    setConfig(next);
}

void ReportView::openSaveAlert()
{
    // Allows one name alert at a time. open() returns at once and the name arrives later through
    // the signal, which a cancelled dialog does not send.
    if (saveAlert_)
        return;
    auto* alert = nameAlert(this, QStringLiteral("Save Report"),
        QStringLiteral("Give this report a name. It is kept under Saved Reports on the Reports page, "
                       "with all of its settings."),
        config_.title, QStringLiteral("Report name"));
    alert->setObjectName(QStringLiteral("saveReportAlert"));
    connect(alert, &QInputDialog::textValueSelected, this, &ReportView::saveCurrent);
    saveAlert_ = alert;
    alert->open();
}

void ReportView::openCustomize()
{
    // A closed sheet lingers until its deferred deletion; it must not block the next one.
    if (sheet_ && sheet_->isPresented())
        return;
    // The sheet works from a copy of the settings as they were when it was asked for. Nothing
    // reaches config_ until the sheet's callback hands its result to applyCustomization.
    const ReportConfig original = config_;
    sheet_ = movableSheet(this, [this, original] {
        return new ReportCustomizeSheet(store_, original, false,
            [this](const ReportConfig& customized) { applyCustomization(customized); });
    });
}

} // namespace vesmor

/*
 * Builds the General page of the settings and keeps its controls in step with the stored values.
 * Each section method makes its controls and connects them to setters in GeneralSettings;
 * refresh() goes the other way and reads the values back into the controls. It runs at
 * construction, whenever the page is shown, and on changes of the settings or the store while the
 * page is visible. Since refresh() uses the controls of all the sections, they must all be built
 * before it first runs.
 */
#include "settings/GeneralSettingsView.h"

#include "app/GeneralSettings.h"
#include "core/Money.h"
#include "import/PayeeRules.h"
#include "prefs/AppSettings.h"
#include "settings/SettingsForm.h"
#include "store/AppStore.h"
#include "widgets/WheelGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The buddy ties the label to its control, so a mnemonic in the text moves the focus there and
// assistive technology can name the control. The stretch pushes the control to the trailing edge.
QHBoxLayout* labelledRow(const QString& text, QWidget* control, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(control);
    return row;
}

// A help text with a button at the trailing end, centred on each other.
QHBoxLayout* helpWithButton(QLabel* help, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    // The stretch of 1 gives the help text all the spare width, and the button keeps its own size.
    row->addWidget(help, 1, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The sections start as children of the page and move to the form when the column takes them in.
// The form follows the width of the scroll area, so only vertical scrolling is offered.
GeneralSettingsView::GeneralSettingsView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("generalSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(18);
    column->addWidget(openingSection());
    column->addWidget(smartSection());
    column->addWidget(currencySection());
    column->addWidget(scheduledSection());
    column->addWidget(backupsSection());
    column->addStretch();
    scroll->setWidget(form);
    // Comes after the sections are added, so that the form already holds its controls.
    WheelGuard::install(form);
    outer->addWidget(scroll);

    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, &GeneralSettingsView::refreshIfShown);
    // The account names, the learned payees and the forget message come from the open file.
    connect(&store_, &AppStore::changed, this, &GeneralSettingsView::refreshIfShown);
    refresh();
}

// Catches up on the changes that refreshIfShown() passed over while the page was hidden.
void GeneralSettingsView::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

// A hidden page skips the work, which includes counting the learned payees and listing the
// accounts.
void GeneralSettingsView::refreshIfShown()
{
    if (isVisible())
        refresh();
}

QWidget* GeneralSettingsView::openingSection()
{
    auto* section = new FormSection(GeneralSettings::openingSectionTitle, this);
    openingScreen_ = new QComboBox(section);
    openingScreen_->setObjectName(QStringLiteral("openingScreen"));
    openingScreen_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    openingScreen_->setMaxVisibleItems(24);
    section->addRow(labelledRow(GeneralSettings::openingScreenLabel, openingScreen_, section));
    section->addRow(helpLabel(GeneralSettings::openingScreenHelp(), section));
    // activated is sent only for a choice by the user, so setting the index in
    // refreshOpeningScreens() never writes the setting. An entry without a code is ignored.
    connect(openingScreen_, &QComboBox::activated, this, [this](int index) {
        const QString code = openingScreen_->itemData(index).toString();
        if (!code.isEmpty())
            GeneralSettings::setOpeningScreen(code);
    });
    return section;
}

QWidget* GeneralSettingsView::smartSection()
{
    auto* section = new FormSection(GeneralSettings::smartSectionTitle, this);
    smartCategories_ = new QCheckBox(GeneralSettings::smartCategoriesLabel, section);
    section->addRow(smartCategories_);
    section->addRow(helpLabel(GeneralSettings::smartCategoriesHelp(), section));
    smartInsights_ = new QCheckBox(GeneralSettings::smartInsightsLabel, section);
    section->addRow(smartInsights_);
    learnedPayees_ = helpLabel(QString(), section);
    learnedPayees_->setObjectName(QStringLiteral("learnedPayees"));
    forgetPayees_ = new QPushButton(GeneralSettings::forgetLearnedPayeesButton, section);
    section->addRow(helpWithButton(learnedPayees_, forgetPayees_));
    section->addRow(helpLabel(GeneralSettings::smartPrivacyHelp, section));
    // toggled also fires when the state is set from code, which is why refresh() blocks the
    // signals of both boxes.
    connect(smartCategories_, &QCheckBox::toggled, this, &GeneralSettings::setSmartCategories);
    connect(smartInsights_, &QCheckBox::toggled, this, &GeneralSettings::setSmartInsights);
    // The refresh brings the count and the state of the button up to date at once, without waiting
    // for a signal.
    connect(forgetPayees_, &QPushButton::clicked, this, [this] {
        GeneralSettings::forgetLearnedPayees(store_);
        refresh();
    });
    return section;
}

QWidget* GeneralSettingsView::currencySection()
{
    auto* section = new FormSection(GeneralSettings::currencySectionTitle, this);
    currency_ = new QComboBox(section);
    currency_->setObjectName(QStringLiteral("currency"));
    currency_->setMaxVisibleItems(20);
    // The code travels as the data of the entry, so the setting depends on neither the label nor
    // the position in the list.
    for (const CurrencyChoice& choice : Money::currencies())
        currency_->addItem(GeneralSettings::currencyChoiceLabel(choice), choice.code);
    section->addRow(labelledRow(GeneralSettings::currencyLabel, currency_, section));
    section->addRow(helpLabel(GeneralSettings::currencyHelp(), section));
    connect(currency_, &QComboBox::activated, this,
        [this](int index) { GeneralSettings::setCurrencyCode(currency_->itemData(index).toString()); });
    return section;
}

QWidget* GeneralSettingsView::scheduledSection()
{
    auto* section = new FormSection(GeneralSettings::scheduledSectionTitle, this);
    // The stepper gets its limits and the function that words its label, so the text always
    // belongs to the number shown.
    lookahead_ = new Stepper(
        GeneralSettings::fewestDays, GeneralSettings::mostDays, &GeneralSettings::lookaheadLabel, section);
    lookahead_->setObjectName(QStringLiteral("lookahead"));
    section->addRow(lookahead_);
    lookaheadStandard_ = new QPushButton(GeneralSettings::useStandardButton, section);
    section->addRow(
        helpWithButton(helpLabel(GeneralSettings::lookaheadStandardText(), section), lookaheadStandard_));
    connect(lookahead_, &Stepper::stepped, this, &GeneralSettings::setLookahead);
    // Writes the setting and leaves the stepper alone; refresh() moves the stepper and greys the
    // button when the change is reported.
    connect(lookaheadStandard_, &QPushButton::clicked, this,
        [] { GeneralSettings::setLookahead(GeneralSettings::standardLookahead); });
    return section;
}

QWidget* GeneralSettingsView::backupsSection()
{
    auto* section = new FormSection(GeneralSettings::backupsSectionTitle, this);
    backupFolder_ = new PathLabel(section);
    backupFolder_->setObjectName(QStringLiteral("backupFolder"));
    auto* folderRow = new QHBoxLayout;
    auto* folderTitle = new QLabel(GeneralSettings::backupFolderLabel, section);
    // Aligned to the top, so the title stays level with the first line if the path takes more than
    // one.
    folderTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    folderRow->addWidget(folderTitle, 0, Qt::AlignTop);
    folderRow->addSpacing(16);
    folderRow->addWidget(backupFolder_, 1);
    section->addRow(folderRow);

    auto* buttons = new QHBoxLayout;
    chooseFolder_ = new QPushButton(GeneralSettings::chooseFolderButton, section);
    useStandardFolder_ = new QPushButton(GeneralSettings::useStandardFolderButton, section);
    showFolder_ = new QPushButton(GeneralSettings::showFolderButton, section);
    buttons->addWidget(chooseFolder_);
    buttons->addWidget(useStandardFolder_);
    buttons->addWidget(showFolder_);
    buttons->addStretch();
    section->addRow(buttons);

    // Uses the same limits as the lookahead stepper, so changing those constants changes both.
    kept_ = new Stepper(
        GeneralSettings::fewestDays, GeneralSettings::mostDays, &GeneralSettings::backupsKeptLabel, section);
    kept_->setObjectName(QStringLiteral("backupsKept"));
    section->addRow(kept_);
    keptStandard_ = new QPushButton(GeneralSettings::useStandardButton, section);
    section->addRow(
        helpWithButton(helpLabel(GeneralSettings::backupsKeptStandardText(), section), keptStandard_));

    connect(
        chooseFolder_, &QPushButton::clicked, this, [this] { GeneralSettings::chooseBackupFolder(store_); });
    connect(useStandardFolder_, &QPushButton::clicked, this, &GeneralSettings::useStandardBackupFolder);
    // The path returned by revealBackupFolder() is turned into a file URL and opened by the
    // desktop's own file manager.
    connect(showFolder_, &QPushButton::clicked, this,
        [] { QDesktopServices::openUrl(QUrl::fromLocalFile(GeneralSettings::revealBackupFolder())); });
    connect(kept_, &Stepper::stepped, this, &GeneralSettings::setBackupsKept);
    connect(keptStandard_, &QPushButton::clicked, this,
        [] { GeneralSettings::setBackupsKept(GeneralSettings::standardBackupsKept); });
    return section;
}

// Rebuilds the picker only when its entries differ from those last shown, then selects the stored
// screen.
void GeneralSettingsView::refreshOpeningScreens()
{
    const QString stored = GeneralSettings::openingScreen();
    // Without an open file there are no accounts to offer. The stored code is passed along as
    // well, so the choices can take it into account.
    const QList<QList<GeneralSettings::ScreenChoice>> groups = GeneralSettings::openingScreenChoices(
        store_.fileOpen() ? store_.accounts() : QList<Account>(), stored);
    QStringList codes;
    // Flattens the groups into one list that can be compared. Each entry joins label and code, so
    // a renamed account counts as a change, and an empty string closes each group: groups of two
    // and one entries give five strings.
    for (const auto& group : groups) {
        for (const GeneralSettings::ScreenChoice& choice : group)
            codes << choice.label + QLatin1Char('\n') + choice.code;
        codes << QString();
    }
    // Held to the end of the method, so neither clearing, filling nor selecting sends a signal.
    const QSignalBlocker quiet(openingScreen_);
    if (codes != shownCodes_) {
        shownCodes_ = codes;
        openingScreen_->clear();
        for (const auto& group : groups) {
            // A separator goes in only when entries already stand above, so the list never begins
            // with one. It takes up an index of its own: after a first group of two it is item 2
            // and the next group starts at 3.
            if (openingScreen_->count() > 0)
                openingScreen_->insertSeparator(openingScreen_->count());
            for (const GeneralSettings::ScreenChoice& choice : group)
                openingScreen_->addItem(choice.label, choice.code);
        }
    }
    // A code that names no entry leaves the picker without a selection.
    openingScreen_->setCurrentIndex(openingScreen_->findData(stored));
}

// Only reads settings and the store and can be repeated freely. Each button that restores a
// standard is enabled only while the value differs from it.
void GeneralSettingsView::refresh()
{
    refreshOpeningScreens();
    {
        // Without the blockers, setChecked() would send toggled and write the value just read back
        // to the settings, whose change signal leads here again.
        const QSignalBlocker quietCategories(smartCategories_);
        const QSignalBlocker quietInsights(smartInsights_);
        smartCategories_->setChecked(GeneralSettings::smartCategories());
        smartInsights_->setChecked(GeneralSettings::smartInsights());
    }
    const int learned = payeeRuleCount(store_);
    learnedPayees_->setText(GeneralSettings::learnedPayeesText(learned));
    // With no learned payees there is nothing to forget.
    forgetPayees_->setEnabled(learned > 0);

    const std::optional<int> currency = GeneralSettings::currencyIndex(GeneralSettings::currencyCode());
    {
        const QSignalBlocker quiet(currency_);
        // A code that is not among the currencies gives -1, which leaves the picker without a
        // selection instead of showing a wrong one.
        currency_->setCurrentIndex(currency.value_or(-1));
    }

    const int days = GeneralSettings::lookahead();
    lookahead_->setValue(days);
    lookaheadStandard_->setEnabled(days != GeneralSettings::standardLookahead);

    backupFolder_->setPath(GeneralSettings::backupFolderDisplay());
    useStandardFolder_->setEnabled(!GeneralSettings::usesStandardBackupFolder());
    const int kept = GeneralSettings::backupsKept();
    kept_->setValue(kept);
    keptStandard_->setEnabled(kept != GeneralSettings::standardBackupsKept);
}

} // namespace vesmor

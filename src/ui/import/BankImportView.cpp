/*
 * Lets the user review the rows of a bank file, choose the account they go to and, for a CSV file,
 * say what its columns mean, before importing them. The review model holds the state: the controls
 * write their choices to it, and its changed signal brings refresh, which fills the controls again
 * from the model. While code fills them filling_ is set, so that mappingEdited does not send
 * half-filled values back. The window is stacked as a scrolling mapping part, the list of rows
 * with its counts, and the buttons, and fitMapping shares out the height between them.
 */
#include "import/BankImportView.h"

#include "core/AccountKind.h"
#include "import/BankImportCommit.h"
#include "import/BankImportModel.h"
#include "import/CategoryCellDelegate.h"
#include "import/ImportRowsModel.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/AmountCell.h"
#include "widgets/FittedScrollArea.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"
#include "widgets/WheelGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

// The mapping fields a column picker stands for, in the order of the panel.
const struct {
    // The label is also the picker's object name, by which columnPicker finds it, so a renamed
    // label must be renamed where it is looked up too.
    const char* label;
    // The member that holds the column's index, with -1 for none. The position in this table is
    // also the picker's position in columnPickers_, and both filling and reading back rely on
    // that.
    int CSVMapping::*field;
} columnFields[] = {
    {"Date", &CSVMapping::dateCol},
    {"Payee", &CSVMapping::payeeCol},
    {"Memo", &CSVMapping::memoCol},
    {"Amount", &CSVMapping::amountCol},
    {"Money out", &CSVMapping::debitCol},
    {"Money in", &CSVMapping::creditCol},
    {"Debit/credit", &CSVMapping::debitCreditCol},
    {"Check #", &CSVMapping::checkCol},
};

// The rows of a statement always in view, however small the window.
constexpr int minimumListRows = 4;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// The accounts a statement may go to: all but the Investing ones, hidden ones included, by name
// in any letter case.
QList<Account> destinationAccounts(const QList<Account>& accounts)
{
    QList<Account> result;
    std::copy_if(accounts.cbegin(), accounts.cend(), std::back_inserter(result),
        [](const Account& account) { return !AccountKinds::isValuation(account.kind); });
    // The sort is stable, so accounts whose names compare as equal keep the order they came in.
    std::stable_sort(result.begin(), result.end(), [](const Account& a, const Account& b) {
        return QString::localeAwareCompare(a.name.toLower(), b.name.toLower()) < 0;
    });
    return result;
}

// Builds the line above the rows from the statement shown. The count of new entries is there even
// at zero and the other parts only when they apply: 12 new and 3 matched rows give "12 new  ·  3
// match entries you typed in".
QString summaryText(const BankImportModel& review)
{
    const int current = review.current();
    const BankImportModel::Counts counts = review.counts(current);
    QStringList parts {QStringLiteral("%1 new").arg(counts.fresh)};
    if (counts.matched > 0)
        parts << QStringLiteral("%1 match entries you typed in").arg(counts.matched);
    if (counts.skipped > 0)
        parts << QStringLiteral("%1 already imported or possible duplicates (not selected)")
                     .arg(counts.skipped);
    if (const int unreadable = review.unreadableLines(current); unreadable > 0)
        parts << QStringLiteral("%1 rows could not be read").arg(unreadable);
    if (review.isCut())
        parts << QStringLiteral("the file was cut off, so lines after these may be missing");
    const ImportRows& rows = review.currentRows();
    qsizetype filled = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.status(row).kind() == ImportStatus::Kind::newEntry && !rows.category(row).isEmpty())
            ++filled;
    }
    if (filled > 0)
        parts << QStringLiteral("%1 categories filled in from what you did before").arg(filled);
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace

// The review must not be null, as it is read from the first lines on. The parts are built before
// the first refresh, which touches the account picker, the note, the summary, the list's empty
// label and the import button.
BankImportView::BankImportView(AppStore& store, std::shared_ptr<BankImportModel> review, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , review_(std::move(review))
{
    setObjectName(QStringLiteral("bankImportView"));
    // The rows are what the user reviews: they keep at least four lines in view at any size of
    // the sheet. On a small window the part above them, with the CSV mapping, scrolls instead,
    // and the buttons always stay in view.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new FittedScrollArea(this);
    mapping_ = scroll;
    scroll->setObjectName(QStringLiteral("importSheetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With this policy the mapping never grows beyond its content, so spare height goes to the
    // rows.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 12);
    column->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Import Bank File"), this);
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);
    auto* file = new QLabel(review_->fileName(), this);
    file->setObjectName(QStringLiteral("importFileName"));
    // The file name is shown letter for letter, whatever characters it has.
    file->setTextFormat(Qt::PlainText);
    setTextRole(file, TextRole::secondary);
    column->addWidget(file);

    // A file with a single statement gets no picker, so refresh tests statements_ before using it.
    if (review_->statements().size() >= 2)
        column->addWidget(statementPicker());
    column->addWidget(destinationRow());
    // Only a CSV file has columns to choose. Elsewhere csvColumns_ is tested before use, as other
    // files have no such group.
    if (review_->isCSV())
        column->addWidget(buildCsvColumns());

    scroll->setWidget(body);
    // This comes after setWidget, because the least height is worked out from the widget inside
    // the scroll area.
    scroll->setMinimumHeight(leastMappingHeight());

    auto* rowsPart = new QVBoxLayout;
    rowsPart->setContentsMargins(20, 0, 20, 0);
    rowsPart->setSpacing(12);
    // The counts stay with the rows they count, in view however far the mapping is scrolled.
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("importSummary"));
    setTextStyle(summary_, TextStyle::callout);
    rowsPart->addWidget(summary_);
    rowsPart->addWidget(divider(this));
    list_ = new QTableView(this);
    configureList();
    // Follows configureList, which sets the row height used here. With rows of 28 and a header of
    // 25 the list needs at least 4 * 28 + 25 = 137 pixels.
    list_->setMinimumHeight(minimumListRows * list_->verticalHeader()->defaultSectionSize()
        + list_->horizontalHeader()->sizeHint().height());
    list_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    rowsPart->addWidget(list_, 1);
    outer->addLayout(rowsPart, 1);

    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(20, 12, 20, 20);
    foot->setSpacing(12);
    foot->addWidget(divider(this));
    foot->addWidget(buttonBar());
    outer->addLayout(foot);

    // The width is fixed, and the columns of the list are laid out for it; only the height is the
    // user's to change, between the two bounds.
    setFixedWidth(960);
    setMinimumHeight(240);
    setMaximumHeight(700);
    resize(960, 640);

    // Turning the wheel over the sheet scrolls it; it never changes a column the pointer passes.
    WheelGuard::install(this);
    connect(review_.get(), &BankImportModel::changed, this, &BankImportView::refresh);
    // Accounts can be added, renamed or removed while the sheet is open, and the picker has to
    // follow.
    connect(&store_, &AppStore::accountsChanged, this, &BankImportView::refillAccounts);
    refillAccounts();
    refresh();
}

// One checkable button per statement in the file. A button's id is the statement's index in the
// review, so a click passes it on unchanged and refresh finds the button by the current index.
QWidget* BankImportView::statementPicker()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(QStringLiteral("Account in file"), row);
    layout->addWidget(label);
    layout->addSpacing(10);
    statements_ = new QButtonGroup(row);
    statements_->setExclusive(true);
    for (int i = 0; i < review_->statements().size(); ++i) {
        auto* segment = new QPushButton(review_->statements()[i].label(), row);
        segment->setCheckable(true);
        // Focus on a segment must not make it the button that Return presses in a dialog.
        segment->setAutoDefault(false);
        statements_->addButton(segment, i);
        layout->addWidget(segment);
    }
    layout->addStretch();
    // idClicked comes from clicks alone, so refresh can check a button without setting the
    // statement again.
    connect(statements_, &QButtonGroup::idClicked, this, [this](int id) { review_->setCurrent(id); });
    return row;
}

// Builds the account picker and, below it, the line for a note or the warning that no account is
// chosen. The accounts and the note are filled in later, by refillAccounts and refresh.
QWidget* BankImportView::destinationRow()
{
    auto* block = new QWidget(this);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Add to account:"), block);
    QFont semibold = label->font();
    semibold.setWeight(QFont::DemiBold);
    label->setFont(semibold);
    row->addWidget(label);
    account_ = new QComboBox(block);
    account_->setObjectName(QStringLiteral("destinationAccount"));
    account_->setAccessibleName(QStringLiteral("Add to account"));
    account_->setMaximumWidth(360);
    account_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(account_);
    row->addWidget(account_);
    row->addStretch();
    lines->addLayout(row);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(4);
    noteIcon_ = new QLabel(block);
    noteRow->addWidget(noteIcon_);
    note_ = new QLabel(block);
    note_->setObjectName(QStringLiteral("destinationNote"));
    note_->setTextFormat(Qt::PlainText);
    setTextStyle(note_, TextStyle::caption);
    noteRow->addWidget(note_);
    noteRow->addStretch();
    lines->addLayout(noteRow);

    // activated is sent for the user's choices only, not when refresh sets the index.
    connect(account_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = account_->itemData(index);
        // The first entry, "Choose an account…", carries no data; choosing it gives an invalid
        // variant and so takes the destination away.
        review_->setDestination(
            review_->current(), id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    return block;
}

// Adds a label and its combo box to the row as a pair and returns the box empty. csvColumns_ must
// exist already, as it becomes the parent of both.
QComboBox* BankImportView::addPicker(QHBoxLayout* row, const QString& label)
{
    auto* pair = new QHBoxLayout;
    pair->setSpacing(6);
    auto* title = new QLabel(label, csvColumns_);
    title->setFixedWidth(80);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pair->addWidget(title);
    auto* picker = new QComboBox(csvColumns_);
    picker->setObjectName(label);
    picker->setAccessibleName(label);
    picker->setFixedWidth(170);
    title->setBuddy(picker);
    pair->addWidget(picker);
    row->addLayout(pair);
    return picker;
}

// Creates the pickers, the date format and the two check boxes, then fills them from the mapping.
// Every change by the user, whichever control it comes from, goes to mappingEdited.
QGroupBox* BankImportView::buildCsvColumns()
{
    csvColumns_ = new QGroupBox(QStringLiteral("Columns in this file"), this);
    csvColumns_->setObjectName(QStringLiteral("csvColumns"));
    auto* lines = new QVBoxLayout(csvColumns_);
    lines->setContentsMargins(6, 6, 6, 6);
    lines->setSpacing(8);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < int(std::size(columnFields)); ++i) {
        // A new line starts at every third picker. Eight fields make lines of three, three and
        // two, and the date format takes the free third place in the last, through the row pointer
        // left over from the loop. A ninth field would push it out to a fourth place.
        if (i % 3 == 0) {
            row = new QHBoxLayout;
            row->setSpacing(18);
            lines->addLayout(row);
        }
        QComboBox* picker = addPicker(row, QString::fromLatin1(columnFields[i].label));
        columnPickers_.append(picker);
        connect(picker, &QComboBox::activated, this, &BankImportView::mappingEdited);
    }
    // The result is used without a check, so this text has to match its label in columnFields
    // exactly.
    columnPicker(QStringLiteral("Debit/credit"))
        ->setToolTip(QStringLiteral("The column that says whether each amount is a debit or a credit"));
    dateFormat_ = addPicker(row, QStringLiteral("Date format"));
    dateFormat_->addItems(CSVMapping::dateFormats());
    connect(dateFormat_, &QComboBox::activated, this, &BankImportView::mappingEdited);
    row->addStretch();

    // The two check boxes share a line: the three pickers of the line above fill its width.
    auto* signRow = new QHBoxLayout;
    signRow->setSpacing(18);
    hasHeader_ = new QCheckBox(QStringLiteral("First row is a header"), csvColumns_);
    signRow->addWidget(hasHeader_);
    // Unlike activated, toggled is also sent when code changes the box, which is why filling_ is
    // needed.
    connect(hasHeader_, &QCheckBox::toggled, this, &BankImportView::mappingEdited);
    flipSign_ = new QCheckBox(
        QStringLiteral("Reverse the sign (charges are positive, as in some credit card files)"), csvColumns_);
    signRow->addWidget(flipSign_);
    signRow->addStretch();
    lines->addLayout(signRow);
    connect(flipSign_, &QCheckBox::toggled, this, &BankImportView::mappingEdited);

    auto* hint = new QLabel(
        QStringLiteral(
            "Use either Amount, or Money out and Money in. Your choices are remembered for this account."),
        csvColumns_);
    setTextStyle(hint, TextStyle::caption);
    setTextRole(hint, TextRole::secondary);
    lines->addWidget(hint);
    // Comes last because it also sets the date format and both check boxes, which have to exist by
    // then.
    refillColumnPickers();
    return csvColumns_;
}

void BankImportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMapping();
}

// Three lines of text, or the whole content if that is lower: with a font 16 high, at most 48
// pixels.
int BankImportView::leastMappingHeight() const
{
    return std::min(mapping_->widget()->sizeHint().height(), 3 * fontMetrics().height());
}

// The height that shows the mapping down to the end of its first line of pickers, found by adding
// up the layout from the top. Without CSV columns it is the height of the whole content.
int BankImportView::mappingFirstLineReach() const
{
    const QWidget* body = mapping_->widget();
    if (!csvColumns_)
        return body->sizeHint().height();
    const QLayout* column = body->layout();
    // As an example, a top margin of 20 and items of 28, 16 and 50 with 12 after each come to 150.
    // A group margin of 20, a layout margin of 6, a line of 24 and its spacing of 8 then make 208.
    int reach = column->contentsMargins().top();
    for (int i = 0; i < column->count(); ++i) {
        const QLayoutItem* item = column->itemAt(i);
        if (item->widget() == csvColumns_)
            break;
        // Items with nothing visible take no room in a box layout, neither height nor spacing, so
        // they are left out of the sum.
        if (!item->isEmpty())
            reach += item->sizeHint().height() + column->spacing();
    }
    const QLayout* lines = csvColumns_->layout();
    return reach + csvColumns_->contentsMargins().top() + lines->contentsMargins().top()
        + lines->itemAt(0)->sizeHint().height() + lines->spacing();
}

void BankImportView::fitMapping()
{
    // The rows, their counts and the buttons keep what they need at their least; of the rest the
    // mapping takes what shows it down to its first line of pickers, so that a short sheet shows
    // whole pickers rather than a strip of them. Beyond that the rows take the room.
    const int least = leastMappingHeight();
    // The layout's minimum includes the mapping's present minimum, set by an earlier fit. Taking
    // it off leaves what the other parts need and keeps one fit from feeding into the next.
    const int others = layout()->minimumSize().height() - mapping_->minimumHeight();
    // Never less than the least height, so the bounds given to std::clamp below are in order.
    const int wanted = std::max(least, std::min(mappingFirstLineReach(), mapping_->widget()->sizeHint().height()));
    // With 260 for the others, a least of 48 and 208 wanted, a sheet 640 high gives the mapping
    // 208, one of 400 gives it 140 and one of 240 gives it 48.
    const int fitted = std::clamp(height() - others, least, wanted);
    if (fitted != mapping_->minimumHeight())
        mapping_->setMinimumHeight(fitted);
}

// Finds a picker by its label, or gives null for a label that none has. The date format is asked
// for separately, as it is not a column and so not in columnPickers_.
QComboBox* BankImportView::columnPicker(const QString& label) const
{
    if (label == u"Date format")
        return dateFormat_;
    for (QComboBox* picker : columnPickers_) {
        if (picker->objectName() == label)
            return picker;
    }
    return nullptr;
}

QWidget* BankImportView::buttonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* all = new QPushButton(QStringLiteral("Select All"), bar);
    auto* none = new QPushButton(QStringLiteral("Select None"), bar);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    // The button gets its text from refresh, which puts the number of selected rows in it.
    import_ = new QPushButton(bar);
    import_->setObjectName(QStringLiteral("importTransactions"));
    import_->setDefault(true);
    // Without this the focus would make one of these the default button in a dialog, and Return
    // would press it instead of Import.
    for (QPushButton* button : {all, none, cancel})
        button->setAutoDefault(false);
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(import_);
    connect(all, &QPushButton::clicked, this, [this] { review_->setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { review_->setAll(false); });
    connect(cancel, &QPushButton::clicked, this, &BankImportView::cancel);
    connect(import_, &QPushButton::clicked, this, &BankImportView::commit);
    return bar;
}

// Sets up the table over the review's rows. The model, the delegates and the empty label belong to
// the table or its viewport and go with it.
void BankImportView::configureList()
{
    list_->setObjectName(QStringLiteral("importRows"));
    rows_ = new ImportRowsModel(review_, list_);
    list_->setModel(rows_);
    list_->setItemDelegateForColumn(
        ImportRowsModel::amount, new AmountCellDelegate(ImportRowsModel::centsRole, list_));
    // The delegate gets a function instead of a list, so the names come from the store at the time
    // it asks.
    list_->setItemDelegateForColumn(ImportRowsModel::category,
        new CategoryCellDelegate([this] { return store_.categoryNames(); }, list_));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrows move from cell to cell; Tab goes on to the sheet's buttons, as in the register.
    list_->setTabKeyNavigation(false);
    // Typing any key starts an edit, Space included; the event filter installed below takes Space
    // before the table sees it.
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // A scroll bar that is always there keeps the payee column's width the same however many rows
    // a statement has.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setShowGrid(false);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWordWrap(false);
    // A long payee keeps its beginning, where its name is ("Lakeside Home Improvement W…");
    // the amounts have a delegate of their own and are never cut.
    list_->setTextElideMode(Qt::ElideRight);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 12);
    QHeaderView* header = list_->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The fixed columns take 664 pixels. Of the 920 the sheet leaves between its margins, the
    // payee gets the remaining 256 less the scroll bar, so widening a column here narrows the
    // payee.
    const struct {
        int column;
        int width;
    } widths[] = {{ImportRowsModel::include, 24}, {ImportRowsModel::date, 86}, {ImportRowsModel::hint, 24},
        {ImportRowsModel::category, 200}, {ImportRowsModel::amount, 100}, {ImportRowsModel::status, 230}};
    for (const auto& [section, width] : widths) {
        header->setSectionResizeMode(section, QHeaderView::Fixed);
        header->resizeSection(section, width);
    }
    header->setSectionResizeMode(ImportRowsModel::payee, QHeaderView::Stretch);
    list_->installEventFilter(this);

    // The label lies on the viewport outside any layout, so it is placed and sized by hand. It
    // covers no rows, as refresh shows it only when there are none.
    empty_ = new QLabel(QStringLiteral("No transactions to show."), list_->viewport());
    empty_->setObjectName(QStringLiteral("noTransactions"));
    setTextRole(empty_, TextRole::secondary);
    empty_->move(12, 12);
    empty_->adjustSize();
}

bool BankImportView::eventFilter(QObject* watched, QEvent* event)
{
    // Space selects or deselects the focused row from any of its cells. While a cell is edited
    // its editor has the keys, so the list sees none.
    if (watched == list_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && list_->currentIndex().isValid()) {
        rows_->toggleInclude(list_->currentIndex().row());
        // The key ends here; passed on, it would start an edit of the current cell.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BankImportView::keyPressEvent(QKeyEvent* event)
{
    // Return imports, as the default button of a dialog does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The button's state stands for all conditions of an import, so Return cannot do what a
        // click could not.
        if (import_->isEnabled())
            commit();
        // Return is taken even when nothing can be imported, so that it does not reach a parent
        // widget and act there.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Brings the whole sheet in line with the review, after each of its changes and after the account
// list is refilled. It changes nothing in the review, so it cannot set itself off again.
void BankImportView::refresh()
{
    const int current = review_->current();
    if (statements_ && statements_->button(current))
        statements_->button(current)->setChecked(true);

    // While the rows are classified for a newly chosen account, the picker shows that account.
    const std::optional<qint64> destination = review_->shownDestination(current);
    const bool classifying = review_->isClassifying();
    filling_ = true;
    // The ids are looked up as qlonglong, the type refillAccounts stored them with. An account no
    // longer in the list gives -1, which the next line turns into the first entry.
    const int at = destination ? account_->findData(QVariant::fromValue<qlonglong>(*destination)) : 0;
    account_->setCurrentIndex(std::max(at, 0));
    filling_ = false;

    const Theme theme = ThemeStore::shared().effective();
    // The one line below the picker has two uses: a warning with an icon while no account is
    // chosen, or else the review's note on the chosen one.
    if (!destination) {
        noteIcon_->setPixmap(Glyphs::pixmap(QStringLiteral("exclamationmark.triangle"),
            ThemePaint::warning(theme), note_->fontMetrics().height(), devicePixelRatioF()));
        noteIcon_->show();
        note_->setText(QStringLiteral("Choose the account these transactions belong to before importing."));
        setTextRole(note_, TextRole::warning);
    } else {
        noteIcon_->hide();
        // During classifying the note is left blank; a statement without a note gives an empty
        // text too, and the label is hidden.
        note_->setText(classifying ? QString() : review_->destinationNotes().value(current));
        setTextRole(note_, TextRole::secondary);
    }
    note_->setVisible(!note_->text().isEmpty());
    // The note may have appeared or gone, which changes the height of the mapping's content.
    fitMapping();

    if (csvColumns_)
        refillColumnPickers();
    summary_->setText(summaryText(*review_));
    empty_->setVisible(review_->currentRows().isEmpty());

    const int selected = review_->selectedCount();
    // Gives "Import 1 Transaction" but "Import 0 Transactions" and "Import 12 Transactions".
    import_->setText(QStringLiteral("Import %1 Transaction%2").arg(selected).arg(selected == 1 ? "" : "s"));
    // The rows shown are of the account chosen before until the new ones are in.
    import_->setEnabled(selected > 0 && !classifying);
}

// Clearing the picker loses its selection, so the closing refresh selects the review's account
// again.
void BankImportView::refillAccounts()
{
    filling_ = true;
    account_->clear();
    // Has to stay the first entry and without data: refresh falls back to index 0, and a choice
    // without data means no account.
    account_->addItem(QStringLiteral("Choose an account…"));
    for (const Account& account : destinationAccounts(store_.accounts()))
        account_->addItem(account.name, QVariant::fromValue<qlonglong>(account.id));
    filling_ = false;
    refresh();
}

// Rebuilds each column picker from the file's header titles and selects what the mapping says. It
// runs on every refresh, since another statement or mapping can bring other titles.
void BankImportView::refillColumnPickers()
{
    filling_ = true;
    // While the file is read again under a newly chosen mapping, the pickers show that one.
    const CSVMapping& mapping = review_->shownMapping();
    const QList<BankImportModel::HeaderTitle> titles = review_->headerTitles();
    for (int i = 0; i < columnPickers_.size(); ++i) {
        QComboBox* picker = columnPickers_[i];
        picker->clear();
        // Each entry carries its column index as data, because its place in the list is one
        // further on: column 3 of titles numbered from 0 is entry 4.
        picker->addItem(QStringLiteral("(none)"), -1);
        for (const BankImportModel::HeaderTitle& title : titles)
            picker->addItem(title.title, title.index);
        // A column the file does not have is not found, and the picker falls back to "(none)".
        picker->setCurrentIndex(std::max(0, picker->findData(mapping.*columnFields[i].field)));
    }
    dateFormat_->setCurrentIndex(std::max(0, dateFormat_->findText(mapping.dateFormat)));
    // These two send toggled when they change. Without filling_ the handler would write the
    // mapping back before the second box is set.
    hasHeader_->setChecked(mapping.hasHeader);
    flipSign_->setChecked(mapping.flipSign);
    filling_ = false;
}

// Reads all controls into one mapping, whichever of them was changed. It starts from the mapping
// shown, so whatever has no control here is carried over.
void BankImportView::mappingEdited()
{
    if (filling_)
        return;
    // Starting from the shown mapping also keeps a choice made while the file is still being read
    // again under an earlier one.
    CSVMapping mapping = review_->shownMapping();
    for (int i = 0; i < columnPickers_.size(); ++i)
        mapping.*columnFields[i].field = columnPickers_[i]->currentData().toInt();
    mapping.dateFormat = dateFormat_->currentText();
    mapping.hasHeader = hasHeader_->isChecked();
    mapping.flipSign = flipSign_->isChecked();
    review_->setMapping(mapping);
}

// Drops the review from the store without importing. The view's own share keeps the model alive
// until the view itself is gone.
void BankImportView::cancel()
{
    store_.setBankImport(nullptr);
    store_.updateDialogOwner();
}

// Checks only that something is selected. That the rows are not being classified is assured by the
// disabled import button, so a new caller must test that button first, as keyPressEvent does.
void BankImportView::commit()
{
    if (review_->selectedCount() == 0)
        return;
    performBankImport(store_, *review_);
}

} // namespace vesmor

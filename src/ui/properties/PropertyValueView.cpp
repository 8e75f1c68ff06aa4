/*
 * Edits one property: its record, an estimate and a link per site, the average of the estimates,
 * and the history of saved updates. Names, addresses, links and the linked account are written as
 * soon as the user changes them, while estimates stay in their fields until save(). load() fills
 * the widgets once; afterwards showFigures() recomputes everything derived from the fields,
 * history_ and the chosen account, and runs after a change to any of these. Signals from the store
 * reload the history and the account list, so changes made elsewhere show up too.
 */
#include "properties/PropertyValueView.h"

#include "core/AccountKind.h"
#include "core/Blanks.h"
#include "core/DateUtil.h"
#include "core/Money.h"
#include "editor/TypedDate.h"
#include "properties/HomeLookup.h"
#include "properties/PropertyFigures.h"
#include "properties/PropertyHistoryBox.h"
#include "properties/WebPages.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/AlertTitle.h"
#include "widgets/Typography.h"
#include "widgets/WheelGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int labelWidth = 120;
// The heading row and the source rows use the same three widths, which is what lines up their
// columns.
constexpr int sourceWidth = 150;
constexpr int estimateWidth = 140;
constexpr int dateWidth = 110;

QLabel* secondary(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextRole(label, TextRole::secondary);
    return label;
}

// The fixed width makes the fields of the record box start at the same place.
QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The items stay together at the left because of the stretch at the end. Callers that insert more
// widgets afterwards must use an index before that stretch.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> items, int spacing = 8)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items)
        layout->addWidget(item);
    layout->addStretch(1);
    return holder;
}

} // namespace

// The signals are connected and all the boxes built before load(), which touches nearly every
// widget and ends by computing the figures.
PropertyValueView::PropertyValueView(
    AppStore& store, qint64 propertyID, std::function<void()> onChanged, QWidget* parent)
    : QScrollArea(parent)
    , store_(store)
    , propertyID_(propertyID)
    , onChanged_(std::move(onChanged))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(this);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* column = new QVBoxLayout;
    column->setSpacing(18);
    outer->addLayout(column, 1);
    outer->addStretch(0);
    // The two side margins of 20 are added, so the content itself is at most 760 wide.
    page->setMaximumWidth(760 + 40);

    heading_ = new QLabel(page);
    setTextStyle(heading_, TextStyle::title2);
    column->addWidget(heading_);
    column->addWidget(buildRecordBox());
    column->addWidget(buildEstimatesBox());
    historyBox_ = new PropertyHistoryBox(page);
    column->addWidget(historyBox_);
    column->addStretch(1);
    setWidget(page);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The page scrolls under the wheel; the linked account changes only when chosen.
    WheelGuard::install(page);

    connect(historyBox_, &PropertyHistoryBox::deleteRequested, this, &PropertyValueView::deleteUpdate);
    // The history is read again on any revision of the store. This is also how the list catches up
    // after deleteUpdate(), which reloads nothing itself.
    connect(&store_, &AppStore::revisionChanged, this, [this] { reloadHistory(); });
    // A changed account can alter the names on offer, the balance shown and whether the update
    // button may be used, so both steps are needed.
    connect(&store_, &AppStore::accountsChanged, this, [this] {
        fillAccounts();
        showFigures();
    });
    load();
}

// The box is created without a parent; the page takes ownership when the constructor adds it to
// the layout.
QWidget* PropertyValueView::buildRecordBox()
{
    auto* box = new QGroupBox(QStringLiteral("Property"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(10);

    name_ = new QLineEdit(box);
    name_->setPlaceholderText(QStringLiteral("Main home, Vacation home, Rental…"));
    name_->setAccessibleName(QStringLiteral("Name"));
    address_ = new QLineEdit(box);
    address_->setPlaceholderText(QStringLiteral("123 Main St, Ridgewood, NJ 07450"));
    address_->setAccessibleName(QStringLiteral("Address"));
    account_ = new QComboBox(box);
    account_->setFixedWidth(280);
    account_->setAccessibleName(QStringLiteral("Linked account"));
    balance_ = secondary({}, box);

    column->addWidget(row(box, {fieldLabel(QStringLiteral("Name"), box), name_}));
    column->addWidget(row(box, {fieldLabel(QStringLiteral("Address"), box), address_}));
    column->addWidget(row(box, {fieldLabel(QStringLiteral("Property account"), box), account_, balance_}));
    name_->setMinimumWidth(320);
    address_->setMinimumWidth(320);

    // Only the user's edits are written; showing the stored record is no change.
    connect(name_, &QLineEdit::textEdited, this, [this] {
        heading_->setText(name_->text().isEmpty() ? QStringLiteral("Property") : name_->text());
        persistProperty();
    });
    connect(address_, &QLineEdit::textEdited, this, [this] { persistProperty(); });
    connect(account_, &QComboBox::activated, this, [this] {
        // The None entry carries 0, which becomes an empty link. accountID_ has to be set before
        // persistProperty(), which saves that member and does not read the combo box.
        accountID_ = linkedAccountID() == 0 ? std::nullopt : std::optional(linkedAccountID());
        showBalance();
        showFigures();
        persistProperty();
    });
    return box;
}

// Builds the source rows too, and with them fills rows_, which load() and the figures walk
// through.
QWidget* PropertyValueView::buildEstimatesBox()
{
    auto* box = new QGroupBox(QStringLiteral("Estimates"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto* source = secondary(QStringLiteral("Source"), box);
    source->setFixedWidth(sourceWidth);
    auto* estimate = secondary(QStringLiteral("Estimate"), box);
    estimate->setFixedWidth(estimateWidth);
    estimate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* updated = secondary(QStringLiteral("Last updated"), box);
    updated->setFixedWidth(dateWidth);
    for (QLabel* title : {source, estimate, updated})
        setTextStyle(title, TextStyle::caption);
    auto* header = row(box, {source, estimate}, 0);
    auto* headerLayout = static_cast<QHBoxLayout*>(header->layout());
    // Index 2 is just after the two titles and before the stretch that row() adds. With no other
    // spacing the source starts at 0, the estimate at 150 and the date at 302, after a gap of 12;
    // buildSourceRow() repeats the same insertions.
    headerLayout->insertSpacing(2, 12);
    headerLayout->insertWidget(3, updated);
    column->addWidget(header);

    for (HomeSource site : HomeSources::all())
        column->addWidget(buildSourceRow(site));

    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addWidget(buildAverageRow());

    save_ = new QPushButton(QStringLiteral("Save Estimates"), box);
    update_ = new QPushButton(QStringLiteral("Update Account to Average…"), box);
    connect(save_, &QPushButton::clicked, this, &PropertyValueView::save);
    connect(update_, &QPushButton::clicked, this, [this] { confirmUpdate(); });
    column->addWidget(row(box, {save_, update_}));

    auto* note = secondary(QStringLiteral("Open goes straight to your property's page on each site. Copy the "
                                          "estimate it shows into the field above."),
        box);
    note->setWordWrap(true);
    setTextStyle(note, TextStyle::caption);
    column->addWidget(note);
    return box;
}

// The parts copied into rows_ are plain pointers to widgets owned by the returned block, so they
// stay valid as long as this editor does.
QWidget* PropertyValueView::buildSourceRow(HomeSource source)
{
    const QString key = HomeSources::rawValue(source);
    const QString domain = HomeSources::domain(source);
    auto* block = new QWidget;
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);

    SourceRow parts;
    auto* name = new QLabel(key, block);
    name->setFixedWidth(sourceWidth);
    parts.estimate = new QLineEdit(block);
    parts.estimate->setFixedWidth(estimateWidth);
    parts.estimate->setAlignment(Qt::AlignRight);
    parts.estimate->setAccessibleName(key + QStringLiteral(" estimate"));
    parts.date = secondary(QStringLiteral("—"), block);
    parts.date->setFixedWidth(dateWidth);
    parts.open = new QPushButton(QStringLiteral("Open"), block);
    parts.open->setToolTip(QStringLiteral("Opens this property's page on ") + domain);
    parts.open->setAccessibleDescription(parts.open->toolTip());
    auto* first = row(block, {name, parts.estimate}, 0);
    auto* firstLayout = static_cast<QHBoxLayout*>(first->layout());
    firstLayout->insertSpacing(2, 12);
    firstLayout->insertWidget(3, parts.date);
    firstLayout->insertWidget(4, parts.open);
    lines->addWidget(first);

    parts.link = new QLineEdit(block);
    parts.link->setPlaceholderText(QStringLiteral("Link to this property on ") + domain
        + QStringLiteral(" (found automatically, or paste your own)"));
    parts.link->setAccessibleName(key + QStringLiteral(" link"));
    setTextStyle(parts.link, TextStyle::caption);
    auto* second = new QWidget(block);
    auto* secondLayout = new QHBoxLayout(second);
    // The left margin is as wide as the source column, so the link field starts under the
    // estimate.
    secondLayout->setContentsMargins(sourceWidth, 0, 0, 0);
    secondLayout->addWidget(parts.link);
    lines->addWidget(second);

    // textChanged also fires for setText(), unlike textEdited, so amounts filled in by load() or
    // rewritten on leaving the field count towards the average as well.
    connect(parts.estimate, &QLineEdit::textChanged, this, [this] { showFigures(); });
    // A typed amount takes the same form as the stored ones beside it once the field is left.
    QLineEdit* estimate = parts.estimate;
    connect(estimate, &QLineEdit::editingFinished, this, [estimate] {
        const std::optional<qint64> cents = Money::parsePlain(estimate->text());
        // Text that gives no amount, or one of zero or less, stays as typed so the user can
        // correct it. Comparing first avoids a needless change signal when the form is already
        // right.
        if (cents && *cents > 0 && Money::format(*cents) != estimate->text())
            estimate->setText(Money::format(*cents));
    });
    // Every keystroke saves the link exactly as typed. setText() does not trigger this, so load()
    // writes nothing back and openPage() has to save the link it finds by itself.
    connect(parts.link, &QLineEdit::textEdited, this,
        [this, key](const QString& text) { saveHomeLink(store_, propertyID_, key, text); });
    connect(parts.open, &QPushButton::clicked, this, [this, source] { openPage(source); });
    rows_.insert(source, parts);
    return block;
}

// The hint and the figures take turns at the right. showFigures() hides the figures through the
// parent of average_, so the average and the change must stay together in that holder.
QWidget* PropertyValueView::buildAverageRow()
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    averageTitle_ = new QLabel(holder);
    setTextStyle(averageTitle_, TextStyle::headline);
    layout->addWidget(averageTitle_, 0, Qt::AlignTop);
    layout->addStretch(1);

    noAverage_ = secondary(QStringLiteral("Enter at least one estimate"), holder);
    layout->addWidget(noAverage_, 0, Qt::AlignTop);
    auto* figures = new QWidget(holder);
    auto* stack = new QVBoxLayout(figures);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    average_ = new QLabel(figures);
    setTextStyle(average_, TextStyle::title2);
    average_->setAlignment(Qt::AlignRight);
    change_ = new QLabel(figures);
    change_->setAlignment(Qt::AlignRight);
    setTextStyle(change_, TextStyle::caption);
    stack->addWidget(average_);
    stack->addWidget(change_);
    layout->addWidget(figures, 0, Qt::AlignTop);
    return holder;
}

// Fills the editor from the store. The estimate fields already call showFigures() while they are
// being filled, with history_ still empty; reloadHistory() near the end recomputes the figures
// with everything in place.
void PropertyValueView::load()
{
    // Runs before the estimates and the history are read, so neither holds an entry that it
    // deletes.
    removeRetiredEstimates(store_);
    for (const PropertyRec& rec : properties(store_)) {
        if (rec.id != propertyID_)
            continue;
        // setText() does not emit textEdited, so showing the record does not save it again.
        name_->setText(rec.name);
        address_->setText(rec.address);
        accountID_ = rec.accountID;
        break;
    }
    heading_->setText(name_->text().isEmpty() ? QStringLiteral("Property") : name_->text());
    // Needs accountID_ from the record above to choose the right entry.
    fillAccounts();
    const HomeLinks links = homeLinks(store_, propertyID_);
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
        it->link->setText(links.value(HomeSources::rawValue(it.key())));
    latest_ = latestHomeEstimates(store_, propertyID_);
    // Fields of sites without a saved estimate stay blank.
    for (HomeSource source : HomeSources::all()) {
        const QString key = HomeSources::rawValue(source);
        if (latest_.contains(key))
            rows_.value(source).estimate->setText(Money::format(latest_.value(key).cents));
    }
    showLatest();
    reloadHistory();
    showFinding();
}

// Rebuilds the list from the store and chooses the entry for accountID_, leaving accountID_ itself
// alone. A change in the accounts therefore never alters the saved link.
void PropertyValueView::fillAccounts()
{
    // Refilling moves the current index; the blocker keeps those steps from being announced.
    const QSignalBlocker blocker(account_);
    account_->clear();
    // Zero stands for no account here and in linkedAccountID().
    account_->addItem(QStringLiteral("None"), qint64(0));
    for (const Account& account : store_.accounts()) {
        if (account.kind == AccountKind::asset)
            account_->addItem(account.name, account.id);
    }
    if (!accountID_) {
        account_->setCurrentIndex(0);
    } else if (const int at = account_->findData(*accountID_); at >= 0) {
        account_->setCurrentIndex(at);
    } else {
        // The record keeps an account that is gone or no longer a property account until the
        // user picks another entry.
        account_->addItem(QStringLiteral("Unavailable account"), *accountID_);
        account_->setCurrentIndex(account_->count() - 1);
    }
    showBalance();
}

// Reads the combo box, so for an unavailable account it still returns the old id. Callers that
// need the account itself must also ask the store whether it exists.
qint64 PropertyValueView::linkedAccountID() const
{
    return account_->currentData().toLongLong();
}

void PropertyValueView::persistProperty()
{
    // The whole record is written each time, not just the field that changed. Trimming applies to
    // the saved copy, so a space typed between two words is not taken out of the field under the
    // user's cursor.
    saveProperty(
        store_, {propertyID_, Blanks::trimmed(name_->text()), Blanks::trimmed(address_->text()), accountID_});
    // The owner reads the saved record in this call, so it has to come after the save.
    if (onChanged_)
        onChanged_();
}

// Reads the text in the fields, saved or not, keyed by the same site names the store uses.
// Everything that needs the current estimates starts here, so the average, the saved update and
// the status message agree.
EstimateMap PropertyValueView::entered() const
{
    QHash<QString, QString> texts;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
        texts.insert(HomeSources::rawValue(it.key()), it->estimate->text());
    return PropertyFigures::entered(texts);
}

std::optional<qint64> PropertyValueView::averageCents() const
{
    return PropertyFigures::average(entered());
}

// The label is hidden both when None is chosen and when the linked account is not in the store.
void PropertyValueView::showBalance()
{
    const qint64 id = linkedAccountID();
    const std::optional<Account> account = id == 0 ? std::nullopt : store_.account(id);
    balance_->setVisible(account.has_value());
    if (account)
        balance_->setText(QStringLiteral("Now ") + Money::format(account->balanceCents));
}

// The dates come from latest_, so it has to be read again before this call, as save() does.
void PropertyValueView::showLatest()
{
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        const QString key = HomeSources::rawValue(it.key());
        it->date->setText(
            latest_.contains(key) ? TypedDate::shownDay(latest_.value(key).date) : QStringLiteral("—"));
    }
}

// Recomputes the average, its change and the state of both buttons from scratch. It reads the
// fields, history_ and the combo box and writes to none of them, so it may be called at any time
// once the widgets exist.
void PropertyValueView::showFigures()
{
    const EstimateMap estimates = entered();
    const std::optional<qint64> average = PropertyFigures::average(estimates);
    averageTitle_->setText(QStringLiteral("Average of ") + estimateCount(int(estimates.size())));
    noAverage_->setVisible(!average);
    average_->parentWidget()->setVisible(average.has_value());
    if (average)
        average_->setText(Money::format(*average));
    // There can be an average without a change to report; the line is then hidden so that an older
    // text does not stay visible.
    const auto change
        = PropertyFigures::change(average, PropertyFigures::previousAverage(history_, DateUtil::todayISO()));
    change_->setVisible(change.has_value());
    if (change) {
        change_->setText(change->text);
        setTextRole(change_, change->loss ? TextRole::negative : TextRole::positive);
    }
    save_->setEnabled(!estimates.isEmpty());
    const qint64 account = linkedAccountID();
    // The account must be chosen and also exist in the store, since the combo box may be showing
    // an unavailable one.
    update_->setEnabled(average && account != 0 && store_.account(account));
}

// finding_ holds the name of the site being looked up, or nothing. While it is set every Open
// button is disabled, not just the one reading Finding…, so a second look-up cannot overwrite it.
void PropertyValueView::showFinding()
{
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        const bool mine = finding_ == HomeSources::rawValue(it.key());
        it->open->setText(mine ? QStringLiteral("Finding…") : QStringLiteral("Open"));
        it->open->setEnabled(!finding_);
    }
}

// The change beside the average is measured against history_, so the figures must follow each
// reload.
void PropertyValueView::reloadHistory()
{
    history_ = homeHistory(store_, propertyID_);
    historyBox_->setHistory(history_);
    historyBox_->setVisible(!history_.isEmpty());
    showFigures();
}

// Files the current estimates under today's date. latest_ is read back from the store before the
// dates are shown, and the history is reloaded here directly, so the editor is up to date when
// this returns.
void PropertyValueView::save()
{
    const EstimateMap estimates = entered();
    saveHomeEstimates(store_, estimates, propertyID_, DateUtil::todayISO());
    latest_ = latestHomeEstimates(store_, propertyID_);
    showLatest();
    reloadHistory();
    store_.setStatusMessage(PropertyFigures::savedMessage(int(estimates.size()), name_->text()));
}

// Tries the link in the field first, then looks the page up by address, and as a last resort opens
// a search on the site. The first path ends here; the other two finish in the callback.
void PropertyValueView::openPage(HomeSource source)
{
    const QString key = HomeSources::rawValue(source);
    const SourceRow parts = rows_.value(source);
    const QString link = Blanks::trimmed(parts.link->text());
    // Strict parsing turns malformed text into an invalid address instead of repairing it. If the
    // page cannot be opened, the look-up below still gets its turn.
    if (!link.isEmpty() && openWebPage(QUrl(link, QUrl::StrictMode)))
        return;

    const QString address = Blanks::trimmed(address_->text());
    // Set before the look-up starts, so the callback clears it in the right order even if it were
    // to run at once.
    finding_ = key;
    showFinding();
    // The look-up may end after this editor is gone; its link still belongs to this property.
    AppStore* store = &store_;
    // The callback gets copies of the id and the address and a plain pointer to the store, so it
    // needs no member of this editor. The store must outlive the look-up.
    const qint64 propertyID = propertyID_;
    QPointer<PropertyValueView> self(this);
    HomeLookup::find(propertyLookupNetwork(store_), source, address, HomeSites::fromSettings(),
        [store, propertyID, source, key, address, self](const std::optional<QUrl>& page) {
            if (page) {
                // The fully encoded form can be read back by the strict parsing above the next
                // time Open is pressed.
                const QString text = page->toString(QUrl::FullyEncoded);
                if (self)
                    self->rows_.value(source).link->setText(text);
                // Saved explicitly, because setText() does not count as an edit and the field may
                // be gone altogether.
                saveHomeLink(*store, propertyID, key, text);
                openWebPage(*page);
            } else if (const std::optional<QUrl> search
                = HomeSources::searchURL(source, address, HomeSites::fromSettings())) {
                // The user is told why a search appears instead of the page. If no search address
                // can be built either, nothing opens and no message is set.
                store->setStatusMessage(QStringLiteral("Couldn't find the exact ") + key
                    + QStringLiteral(
                        " page, so a search was opened. Paste the page's link into the Link box to "
                        "skip this next time."));
                openWebPage(*search);
            }
            if (self) {
                // Reached after every outcome, so the Open buttons come back even when nothing was
                // found.
                self->finding_.reset();
                self->showFinding();
            }
        });
}

// Opens the question and returns at once; the work happens when the box finishes. The box deletes
// itself on closing, so the returned pointer must not be kept beyond that.
QMessageBox* PropertyValueView::confirmUpdate()
{
    const std::optional<Account> account = store_.account(linkedAccountID());
    const QString title = QStringLiteral("Update “") + (account ? account->name : QString())
        + QStringLiteral("” to the average?");
    auto* box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, window());
    box->setInformativeText(QStringLiteral("An adjusting entry is added to the account so its balance equals "
                                           "the average. The estimates are saved too."));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    fitTitle(box);
    // The amount on the button is worked out when the box opens. Without an average it reads as
    // zero, but accepting then changes nothing because updateAccountToAverage() checks again.
    QPushButton* apply = box->addButton(
        QStringLiteral("Update to ") + Money::format(averageCents().value_or(0)), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(apply);
    box->setEscapeButton(cancel);
    QPointer<PropertyValueView> self(this);
    // The box outlives neither its answer nor this connection, but the editor may go first, hence
    // the guarded pointer. Any way of closing other than the apply button leaves everything as it
    // was.
    connect(box, &QMessageBox::finished, box, [self, box, apply] {
        if (self && box->clickedButton() == apply)
            self->updateAccountToAverage();
    });
    box->open();
    return box;
}

void PropertyValueView::updateAccountToAverage()
{
    const qint64 accountID = linkedAccountID();
    // Checked again although the button was enabled, because the account may have been removed
    // while the question was open.
    if (accountID == 0 || !store_.account(accountID))
        return;
    const std::optional<qint64> average = averageCents();
    if (!average)
        return;
    // The count and the average are both taken before save(), which reloads data and sends
    // signals, so the amount and the text of the entry describe the same set of estimates.
    const int count = int(entered().size());
    save();
    // Comes after save(), so the estimates behind the new balance are already stored. With three
    // estimates the text is built from a count of 3.
    setPropertyValue(store_, accountID, *average, QStringLiteral("Average of ") + estimateCount(count));
}

void PropertyValueView::deleteUpdate(const QString& date)
{
    deleteHomeUpdate(store_, propertyID_, date);
}

} // namespace vesmor

#include "editor/InlineEditor.h"

#include "document/DataFiles.h"

#include "core/Blanks.h"
#include "database/BesideReading.h"
#include "editor/AttachmentMenu.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/ClearedButton.h"
#include "editor/DateField.h"
#include "editor/DetailsPanel.h"
#include "editor/EditorAccessKeys.h"
#include "editor/EditorBarModel.h"
#include "editor/EditorButtonBar.h"
#include "editor/EditorRules.h"
#include "editor/RevealField.h"
#include "editor/SplitAllocation.h"
#include "editor/SplitEditor.h"
#include "editor/TransactionEditing.h"
#include "editor/TransactionLookups.h"
#include "editor/TransferPicker.h"
#include "import/PayeeRules.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"
#include "window/ColumnLayout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int leadingGap = 36;
constexpr double accentTint = 0.10;
constexpr int cellSpacing = 8;
// Between the category's field, its menu button and the split button.
constexpr int categoryCellSpacing = 2;
// A glyph button's width, as GlyphButton hints it.
constexpr int glyphWidth = 24;
constexpr int firstFocusDelayMs = 150;
constexpr int keepInViewDelayMs = 250;
const int revealDelaysMs[] = {40, 150, 400};

QLineEdit* textCell(const QString& placeholder, const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(name);
    return field;
}

void showText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

int InlineEditor::defaultColumnWidth(const QString& key)
{
    // The register's own defaults, so that an editor without a host lines up with a fresh list.
    return int(ColumnLayout::registerDefaults().value(key, ColumnLayout::unknownWidth));
}

int InlineEditor::fieldChrome(const QWidget& host)
{
    // A line edit keeps a margin of 2 either side of its text inside its frame, and a pixel for
    // the cursor.
    constexpr int lineEditMargins = 2 * 2 + 1;
    return 2 * host.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &host) + lineEditMargins;
}

// The usual category of the payee just left, looked up beside the window on a big book.
struct InlineEditor::CategoryLookup {
    BesideReading<std::optional<QString>> reading;
    QString payee; // the payee it was asked for
};

InlineEditor::InlineEditor(AppStore& store, TxnDraft draft, Options options, QWidget* parent)
    : QFrame(parent)
    , store_(store)
    , options_(std::move(options))
    , draft_(std::move(draft))
    , categoryLookup_(std::make_unique<CategoryLookup>())
{
    setObjectName(QStringLiteral("inlineEditor"));
    setAccessibleName(QStringLiteral("Transaction editor"));
    if (!options_.columnWidth)
        options_.columnWidth = &InlineEditor::defaultColumnWidth;
    const EditorRules::AmountTexts texts = EditorRules::amountTexts(draft_.amountCents);
    payment_ = texts.payment;
    deposit_ = texts.deposit;
    expanded_ = options_.startSplit || !draft_.splits.isEmpty();
    tab_ = expanded_ ? DetailsPanel::splits : DetailsPanel::details;
    lastSplitCount_ = draft_.splits.size();
    lastCleared_ = draft_.cleared;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    buildRow();
    column->addWidget(row_);
    details_ = new DetailsPanel(store_, this);
    column->addWidget(details_);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    barOffset_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    barRow->addSpacerItem(barOffset_);
    bar_ = new EditorButtonBar(store_, this);
    bar_->setFixedHeight(options_.barHeight);
    barRow->addWidget(bar_, 1);
    column->addLayout(barRow);

    connectRow();
    connectPanel();
    connectBar();
    EditorAccessKeys::install(*this);
    onThemeRestyle(this, [this](const Theme&) { update(); });
    setTextGround(this, &InlineEditor::ground);
    // Renamed accounts show their new names in the details.
    connect(&store_, &AppStore::accountsChanged, this, &InlineEditor::showDraft);
    connect(&store_, &AppStore::readingBesideFinished, this, &InlineEditor::takeInSuggestedCategory);
    showDraft();
}

InlineEditor::~InlineEditor()
{
    qApp->removeEventFilter(this);
    // The flag is one value in the store: whatever ends an editor ends its unsaved typing.
    store_.editorDirty = false;
}

void InlineEditor::buildRow()
{
    row_ = new QWidget(this);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(cellSpacing);
    row->addSpacing(leadingGap - cellSpacing);

    date_ = new DateField(row_);
    check_ = textCell(QStringLiteral("Check #"), QStringLiteral("Check number"), row_);
    CategoryField::Options payee;
    payee.prompt = QStringLiteral("Payee");
    payee.allowTransfers = true;
    payee.suggestions = [this] { return store_.payeeNames(); };
    payee.showsMenu = false;
    payee.showsNewHint = false;
    payee_ = new CategoryField(store_, payee, row_);
    buildCategoryCell();
    tags_ = textCell(QStringLiteral("Tags"), QStringLiteral("Tags"), row_);
    transfer_ = new TransferPicker(store_, row_);
    transfer_->setAccessKey(EditorAccessKeys::transfer());
    paymentField_ = new CalcField(QStringLiteral("Payment"), row_);
    paymentField_->setAlignment(Qt::AlignRight);
    cleared_ = new ClearedButton(row_);
    cleared_->setToolTip(cleared_->toolTip() + QStringLiteral("\nKey: ")
        + EditorAccessKeys::cleared().toString(QKeySequence::NativeText));
    depositField_ = new CalcField(QStringLiteral("Deposit"), row_);
    depositField_->setAlignment(Qt::AlignRight);
    memo_ = textCell(QStringLiteral("Memo/Notes"), QStringLiteral("Memo"), row_);

    for (QWidget* cell : std::initializer_list<QWidget*> {
             date_, check_, payee_, categoryCell_, tags_, transfer_, paymentField_, cleared_, depositField_})
        row->addWidget(cell, 0, Qt::AlignVCenter);
    balanceRoom_ = new QSpacerItem(0, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(balanceRoom_);
    row->addWidget(memo_, 1, Qt::AlignVCenter);
    accountRoom_ = new QSpacerItem(0, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(accountRoom_);
    updateColumnWidths();

    focus_.add(EditField::date, date_);
    focus_.add(EditField::check, check_);
    focus_.add(EditField::payee, payee_);
    focus_.add(EditField::category, category_);
    focus_.add(EditField::tags, tags_);
    focus_.add(EditField::payment, paymentField_);
    focus_.add(EditField::deposit, depositField_);
    focus_.add(EditField::memo, memo_);
}

void InlineEditor::buildCategoryCell()
{
    categoryCell_ = new QWidget(row_);
    auto* cell = new QHBoxLayout(categoryCell_);
    cell->setContentsMargins(0, 0, 0, 0);
    cell->setSpacing(categoryCellSpacing);
    category_ = new CategoryField(store_, CategoryField::Options {}, categoryCell_);
    startSplit_ = new GlyphButton(QStringLiteral("arrow.triangle.branch"),
        EditorAccessKeys::withKey(QStringLiteral("Split this transaction"), EditorAccessKeys::split()),
        categoryCell_);
    splitCell_ = new QPushButton(QStringLiteral("Spl&it"), categoryCell_);
    splitCell_->setAccessibleName(QStringLiteral("Split lines"));
    splitCell_->setToolTip(QStringLiteral("Show the split lines"));
    const auto paintIcon = [this](const Theme&) {
        splitCell_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("arrow.triangle.branch"),
            splitCell_->palette().color(QPalette::ButtonText), 14, splitCell_->devicePixelRatioF())));
    };
    onThemeRestyle(splitCell_, paintIcon);
    paintIcon(ThemeStore::shared().effective());
    cell->addWidget(category_, 1);
    cell->addWidget(startSplit_, 0, Qt::AlignTop);
    cell->addWidget(splitCell_, 1);
}

void InlineEditor::updateColumnWidths()
{
    const ColumnWidth& w = options_.columnWidth;
    // A column the list gave up on a narrow pane (width 0) has no field either: tags and memo are
    // typed in the details, a transfer's account in the category.
    const auto size = [&](QWidget* cell, const QString& key) {
        const int width = w(key);
        cell->setVisible(width > 0);
        if (width > 0)
            cell->setFixedWidth(width);
    };
    size(date_, QStringLiteral("date"));
    size(check_, QStringLiteral("check"));
    size(payee_, QStringLiteral("payee"));
    size(categoryCell_, QStringLiteral("category"));
    fitCategoryButtons();
    size(tags_, QStringLiteral("tags"));
    size(transfer_, QStringLiteral("transfer"));
    size(paymentField_, QStringLiteral("payment"));
    size(cleared_, QStringLiteral("clr"));
    size(depositField_, QStringLiteral("deposit"));
    const int memo = w(QStringLiteral("memo"));
    memo_->setVisible(memo > 0);
    memo_->setMinimumWidth(memo);
    // A spacer's width counts the row's spacing once more when it is there at all.
    balanceRoom_->changeSize(options_.showBalance ? w(QStringLiteral("balance")) : 0, 1, QSizePolicy::Fixed);
    accountRoom_->changeSize(options_.showAccount ? w(QStringLiteral("account")) : 0, 1, QSizePolicy::Fixed);
    row_->layout()->invalidate();
}

void InlineEditor::fitCategoryButtons()
{
    // In a narrow cell the category's name keeps about 16 letters: the split button stands aside
    // first (Alt+I and the details' Splits tab still split), then the menu's button (typing or
    // Down still offers the categories).
    constexpr int readableLetters = 16;
    const int text
        = QFontMetrics(category_->font()).horizontalAdvance(QString(readableLetters, QLatin1Char('n')));
    const int spare = options_.columnWidth(QStringLiteral("category")) - fieldChrome(*this) - text;
    constexpr int button = categoryCellSpacing + glyphWidth;
    splitButtonFits_ = spare >= 2 * button;
    if (QToolButton* menu = category_->menuButton())
        menu->setVisible(spare >= button);
    startSplit_->setVisible(splitButtonFits_ && draft_.splits.isEmpty());
}

void InlineEditor::connectRow()
{
    connect(date_, &DateField::dateEdited, this, [this](const QDateTime& date) {
        draft_.date = date;
        changed();
    });
    connect(check_, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_.checkNo = text;
        stepCheckNumber(text);
        changed();
    });
    connect(payee_, &CategoryField::textEdited, this, [this](const QString& text) {
        draft_.payee = text;
        changed();
    });
    connect(category_, &CategoryField::textEdited, this, [this](const QString& text) {
        draft_.category = text;
        changed();
    });
    connect(tags_, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_.tag = text;
        changed();
    });
    connect(transfer_, &TransferPicker::accountChosen, this, [this](const QString& account) {
        draft_.category = EditorRules::categoryOfTransfer(account);
        changed();
    });
    connect(paymentField_, &CalcField::amountEdited, this, [this](const QString& text) {
        payment_ = text;
        changed();
    });
    connect(depositField_, &CalcField::amountEdited, this, [this](const QString& text) {
        deposit_ = text;
        changed();
    });
    connect(cleared_, &ClearedButton::clearedEdited, this, [this](const QString& cleared) {
        draft_.cleared = cleared;
        changed();
    });
    connect(memo_, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_.memo = text;
        changed();
    });
    for (CalcField* field : {paymentField_, depositField_})
        connect(field, &CalcField::calculatingChanged, this, &InlineEditor::refreshCalculating);
    const auto openSplits = [this] {
        expanded_ = true;
        setTab(DetailsPanel::splits);
    };
    connect(startSplit_, &QToolButton::clicked, this, openSplits);
    connect(splitCell_, &QPushButton::clicked, this, openSplits);
    connect(&focus_, &SharedFocus::moved, this, &InlineEditor::focusMoved);
}

void InlineEditor::connectPanel()
{
    connect(details_, &DetailsPanel::tabChosen, this, &InlineEditor::setTab);
    connect(details_, &DetailsPanel::accountChosen, this, [this](qint64 account) {
        draft_.accountID = account;
        changed();
    });
    connect(details_, &DetailsPanel::memoEdited, this, [this](const QString& memo) {
        draft_.memo = memo;
        changed();
    });
    connect(details_, &DetailsPanel::tagsEdited, this, [this](const QString& tags) {
        draft_.tag = tags;
        changed();
    });
    connect(details_, &DetailsPanel::statusChosen, this, [this](const QString& cleared) {
        draft_.cleared = cleared;
        changed();
    });
    SplitEditor* splits = details_->splitEditor();
    connect(splits, &SplitEditor::linesEdited, this, [this](const QList<SplitDraft>& lines) {
        draft_.splits = lines;
        changed();
    });
    connect(splits, &SplitEditor::startRequested, this, [this] {
        SplitAllocation::startSplit(draft_, amountCents());
        changed();
    });
    connect(splits, &SplitEditor::calculatingChanged, this, &InlineEditor::refreshCalculating);
}

void InlineEditor::connectBar()
{
    connect(bar_, &EditorButtonBar::clearSplitsClicked, this, &InlineEditor::clearAllSplits);
    connect(bar_, &EditorButtonBar::cancelClicked, this, &InlineEditor::cancel);
    connect(bar_, &EditorButtonBar::saveClicked, this, &InlineEditor::save);
    connect(bar_, &EditorButtonBar::detailsClicked, this, [this] { setExpanded(!expanded_); });
    AttachmentMenu* attachment = bar_->attachmentMenu();
    connect(attachment, &AttachmentMenu::fileChosen, this, [this](const QString& path) {
        draft_.attachment = path;
        draft_.removeAttachment = false;
        changed();
    });
    connect(attachment, &AttachmentMenu::removeRequested, this, [this] {
        draft_.attachment.reset();
        draft_.removeAttachment = existingAttachment_.has_value();
        changed();
    });
}

std::optional<qint64> InlineEditor::amountCents() const
{
    return EditorRules::amount(payment_, deposit_);
}

QString InlineEditor::editSignature() const
{
    return EditorRules::editSignature(draft_, payment_, deposit_);
}

bool InlineEditor::isDirty() const
{
    return dirty_;
}

// Puts the editor's state into every field; a field whose text already says the same is left
// alone, so the cursor of the field being typed in stays where it is.
void InlineEditor::showDraft()
{
    const bool split = !draft_.splits.isEmpty();
    date_->setDate(draft_.date);
    showText(check_, draft_.checkNo);
    payee_->setText(draft_.payee);
    category_->setText(draft_.category);
    category_->setVisible(!split);
    startSplit_->setVisible(!split && splitButtonFits_);
    splitCell_->setVisible(split);
    showText(tags_, draft_.tag);
    tags_->setEnabled(!split);
    transfer_->setOwnAccount(draft_.accountID);
    transfer_->setAccount(EditorRules::transferOf(draft_.category));
    transfer_->setEnabled(!split);
    paymentField_->setAmountText(payment_);
    depositField_->setAmountText(deposit_);
    cleared_->setCleared(draft_.cleared);
    showText(memo_, draft_.memo);

    details_->setVisible(expanded_);
    details_->setTab(tab_);
    details_->showDraft(draft_);
    SplitEditor* splits = details_->splitEditor();
    splits->setOwnAccount(draft_.accountID);
    splits->setLines(draft_.splits);
    splits->setTotal(amountCents());
    bar_->attachmentMenu()->setState(
        draft_.id, existingAttachment_, draft_.attachment, draft_.removeAttachment);
    bar_->showState(split, draft_.cleared == u"X", errorText_, expanded_);
    if (options_.showAccount) {
        const std::optional<Account> account = store_.account(draft_.accountID);
        bar_->showAccount(account ? account->name : QString());
    }
}

void InlineEditor::changed()
{
    showDraft();
    if (shown_) {
        const bool dirty = editSignature() != initialSig_;
        store_.editorDirty = dirty;
        if (dirty != dirty_) {
            dirty_ = dirty;
            Q_EMIT dirtyChanged(dirty_);
        }
    }
    if (draft_.splits.size() != lastSplitCount_) {
        lastSplitCount_ = draft_.splits.size();
        syncBar();
        keepInView();
    }
    if (draft_.cleared != lastCleared_) {
        lastCleared_ = draft_.cleared;
        syncBar();
    }
}

void InlineEditor::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    showDraft();
    syncBar();
    keepInView();
}

void InlineEditor::setTab(int tab)
{
    const bool opened = !expanded_;
    expanded_ = true;
    if (tab == tab_ && !opened) {
        showDraft();
        return;
    }
    tab_ = tab;
    showDraft();
    syncBar();
    keepInView();
}

void InlineEditor::clearAllSplits()
{
    EditorRules::clearAllSplits(draft_);
    tab_ = DetailsPanel::details;
    changed();
}

void InlineEditor::syncBar()
{
    EditorBarModel* bar = options_.bar;
    if (!bar)
        return;
    bar->setIsSplit(!draft_.splits.isEmpty());
    bar->setReconciled(draft_.cleared == u"X");
    bar->setErrorText(errorText_);
    bar->setExpanded(expanded_);
    bar->save = [this] { save(); };
    bar->cancel = [this] { cancel(); };
    bar->clearSplits = [this] { clearAllSplits(); };
    bar->toggleDetails = [this] { setExpanded(!expanded_); };
}

void InlineEditor::keepInView()
{
    QTimer::singleShot(keepInViewDelayMs, this, &InlineEditor::keepInViewRequested);
}

void InlineEditor::refreshCalculating()
{
    bool calculating = paymentField_->isCalculating() || depositField_->isCalculating();
    for (CalcField* field : details_->splitEditor()->findChildren<CalcField*>())
        calculating = calculating || field->isCalculating();
    calcActive_ = calculating;
}

std::optional<TxnDraft> InlineEditor::finishedDraft()
{
    const EditorRules::Finished finished = EditorRules::finish(draft_, payment_, deposit_);
    if (!finished.draft) {
        errorText_ = finished.error;
        if (finished.showSplits) {
            expanded_ = true;
            tab_ = DetailsPanel::splits;
        }
        showDraft();
        syncBar();
    }
    return finished.draft;
}

void InlineEditor::save()
{
    if (saving_)
        return;
    if (saveHandler_) {
        saveNow();
        return;
    }
    const std::optional<TxnDraft> draft = finishedDraft();
    if (!draft)
        return;
    // The editor stays, showing what is being stored, until the file has it; a save that failed
    // said why through the store, and the typing stays for another try.
    saving_ = true;
    const QPointer<InlineEditor> self(this);
    const bool handedOn = saveTransactionBeside(store_, *draft, [self, stored = *draft](bool inFile) {
        if (!self)
            return;
        self->saving_ = false;
        if (!inFile)
            return;
        // The typing is in the file: nothing is left to lose, also before the host lets go.
        self->store_.editorDirty = false;
        Q_EMIT self->saved(stored);
    });
    if (!handedOn)
        saving_ = false;
}

void InlineEditor::saveNow()
{
    // A save on its way is waited for, so that the host's next step (a new transaction typed
    // right after Return) is taken instead of dropped; its landing closes this editor or keeps it.
    if (saving_) {
        store_.landCommitsBeside();
        return;
    }
    const std::optional<TxnDraft> draft = finishedDraft();
    if (!draft)
        return;
    saving_ = true;
    const bool stored = saveHandler_ ? saveHandler_(*draft) : saveTransaction(store_, *draft, true);
    saving_ = false;
    // A save that failed said why through the store; the typing stays for another try.
    if (stored)
        Q_EMIT saved(*draft);
}

void InlineEditor::cancel()
{
    // A cancel while the file takes in a save would close over a row that still appears.
    if (saving_)
        return;
    Q_EMIT cancelled();
}

void InlineEditor::setSaveHandler(std::function<bool(const TxnDraft&)> handler)
{
    saveHandler_ = std::move(handler);
}

void InlineEditor::setListHeight(int height)
{
    details_->setListHeight(height);
}

void InlineEditor::setHorizontalOffset(int offset)
{
    // The register places the editor again on each of its layout requests: laying it out when
    // nothing moved would ask for the next placing, turn after turn, for as long as it is open.
    const int width = qMax(0, offset);
    if (barOffset_->sizeHint().width() == width)
        return;
    barOffset_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout()->invalidate();
}

void InlineEditor::setVisibleRight(int right)
{
    details_->setVisibleRight(right);
}

void InlineEditor::stepCheckNumber(const QString& typed)
{
    const std::optional<bool> up = EditorRules::checkStep(typed);
    if (!up)
        return;
    draft_.checkNo = steppedCheckNumber(store_, draft_.accountID, *up);
    check_->setText(draft_.checkNo);
}

// A new transaction's payee, once left, brings the category it usually goes with.
void InlineEditor::focusMoved(std::optional<EditField> before, std::optional<EditField> now)
{
    if (before != EditField::payee || now == EditField::payee)
        return;
    // Focus also leaves the payee as the editor closes, when no suggestion is of use.
    if (!isVisible() || !wantsSuggestedCategory())
        return;
    Database* db = store_.db();
    const QString payee = draft_.payee;
    if (!db || Blanks::trimmed(payee).isEmpty())
        return;
    // The lookup reads every transaction: on a big book the Tab lands at once and the category
    // follows.
    if (categoryLookup_->reading.start(
            *db, [payee](Database& reader) { return suggestedCategory(reader, payee); })) {
        categoryLookup_->payee = payee;
        return;
    }
    applySuggestedCategory(payee, suggestedCategory(*db, payee));
}

bool InlineEditor::wantsSuggestedCategory() const
{
    return !draft_.id && draft_.splits.isEmpty() && Blanks::trimmed(draft_.category).isEmpty()
        && AppSettings::smartCategories();
}

void InlineEditor::takeInSuggestedCategory()
{
    if (const std::optional<std::optional<QString>> found = categoryLookup_->reading.take())
        applySuggestedCategory(categoryLookup_->payee, *found);
}

void InlineEditor::applySuggestedCategory(const QString& askedFor, const std::optional<QString>& category)
{
    // While a lookup ran the user may have typed a category of their own or another payee.
    if (!category || askedFor != draft_.payee || !wantsSuggestedCategory())
        return;
    draft_.category = *category;
    changed();
}

QList<EditField> InlineEditor::tabOrder() const
{
    QList<EditField> order {EditField::date, EditField::check, EditField::payee};
    if (draft_.splits.isEmpty())
        order << EditField::category << EditField::tags;
    order << EditField::payment << EditField::deposit << EditField::memo;
    // Fields of columns given up on a narrow pane are left out.
    order.removeIf([this](EditField field) {
        const QWidget* widget = focus_.widget(field);
        return widget && widget->isHidden();
    });
    return order;
}

void InlineEditor::moveFocus(int step)
{
    const QList<EditField> order = tabOrder();
    const std::optional<EditField> current = focus_.current();
    const qsizetype at = current ? order.indexOf(*current) : -1;
    if (at < 0)
        return;
    focus_.set(order.at((at + step + order.size()) % order.size()));
    // The field's text is selected to be typed over, unless the user has typed into it already:
    // a fast typist's first letters would otherwise be selected and replaced by the next ones.
    const QPointer<QLineEdit> arrived = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const QString arrivedText = arrived ? arrived->text() : QString();
    QTimer::singleShot(revealDelaysMs[0], this, [arrived, arrivedText] {
        revealFocusedField(
            arrived && arrived == QApplication::focusWidget() && arrived->text() == arrivedText);
    });
    QTimer::singleShot(revealDelaysMs[1], this, [] { revealFocusedField(false); });
    QTimer::singleShot(revealDelaysMs[2], this, [] { revealFocusedField(false); });
}

namespace {

// The fields of the split lines, in the order Tab visits them.
QList<QWidget*> splitLineFields(QWidget* lines)
{
    QList<QWidget*> fields;
    for (QWidget* widget = lines->nextInFocusChain(); widget && widget != lines;
         widget = widget->nextInFocusChain()) {
        if (lines->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy())
            fields << widget;
    }
    return fields;
}

// A split transaction's lines stand where its category would: Tab goes from the payee (or the
// Split cell) through the lines and on to the amount, and Shift+Tab back the same way.
bool tabThroughSplitLines(bool next, QWidget* lines, SharedFocus& focus, const QList<QWidget*>& splitCells)
{
    const QList<QWidget*> fields = splitLineFields(lines);
    if (fields.isEmpty())
        return false;
    QWidget* focused = QApplication::focusWidget();
    const std::optional<EditField> current = focus.current();
    if (next && (current == EditField::payee || splitCells.contains(focused))) {
        fields.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && current == EditField::payment) {
        fields.last()->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype at = fields.indexOf(focused);
    if (at < 0)
        return false;
    if (next && at == fields.size() - 1)
        focus.set(EditField::payment);
    else if (!next && at == 0)
        focus.set(EditField::payee);
    else
        fields.at(next ? at + 1 : at - 1)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace

bool InlineEditor::focusNextPrevChild(bool next)
{
    if (!draft_.splits.isEmpty() && expanded_ && tab_ == DetailsPanel::splits
        && tabThroughSplitLines(next, details_->splitEditor(), focus_, {splitCell_, startSplit_}))
        return true;
    const std::optional<EditField> current = focus_.current();
    if (!current || !tabOrder().contains(*current))
        return QFrame::focusNextPrevChild(next);
    moveFocus(next ? 1 : -1);
    return true;
}

void InlineEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QFrame::keyPressEvent(event);
        return;
    }
    // Return on one of the editor's buttons presses that button, not Save.
    if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        button && isAncestorOf(button))
        button->click();
    else
        save();
    event->accept();
}

void InlineEditor::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    appear();
}

void InlineEditor::appear()
{
    if (draft_.id) {
        existingAttachment_ = attachmentInfo(store_, *draft_.id, AttachmentOwner::transaction);
        showDraft();
    }
    initialSig_ = editSignature();
    store_.editorDirty = false;
    syncBar();
    keepInView();
    const bool isNew = !draft_.id;
    const EditField first = isNew ? EditField::date : EditField::payee;
    focus_.set(first, Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this, first, isNew] {
        focus_.set(first, Qt::OtherFocusReason);
        if (isNew)
            revealFocusedField(true);
    });
    if (isNew) {
        QTimer::singleShot(firstFocusDelayMs, this, [this] {
            if (focus_.current())
                return;
            focus_.set(EditField::date);
            revealFocusedField(true);
        });
    }
    qApp->installEventFilter(this);
}

bool InlineEditor::escapeCancels(QObject* receiver) const
{
    if (calcActive_ || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window())
        return false;
    const DialogHost* host = DialogHost::of(this);
    if (!host || host->stack().isEmpty())
        return true;
    // A sheet over the window takes its own Escape, unless this editor is on the top sheet (a
    // row of the budget's drill-down): then Escape ends the edit, and the next one the sheet.
    return DialogHost::cardContaining(this) == host->card(host->stack().constLast().key);
}

// The field with the focus shows its suggestions: its own Escape closes them.
bool InlineEditor::suggestionsShown() const
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* field = qobject_cast<CategoryField*>(widget))
            return field->showsSuggestions();
    }
    return false;
}

// Escape is pressed on the way to many things; typing it would throw away is kept unless the
// user says otherwise, as when quitting.
void InlineEditor::cancelAsking()
{
    if (!isDirty()) {
        cancel();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (isDirty() && confirmDiscardEditing(store_, DiscardReason::closingEditor))
            cancel();
    });
}

bool InlineEditor::eventFilter(QObject* watched, QEvent* event)
{
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (escape && isVisible() && escapeCancels(watched) && !suggestionsShown()) {
        // Claimed before the sheet's Escape shortcut sees it; the key press then cancels.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        cancelAsking();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QColor InlineEditor::ground(const Theme& theme, const QPalette& palette)
{
    return ThemePalettes::mix(
        palette.color(QPalette::Active, QPalette::Base), ThemePaint::accent(theme, palette), accentTint);
}

void InlineEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Theme theme = ThemeStore::shared().effective();
    const QColor accent = ThemePaint::accent(theme, palette());
    painter.fillRect(rect(), ground(theme, palette()));
    painter.fillRect(QRect(0, 0, width(), 2), accent);
    painter.fillRect(QRect(0, height() - 2, width(), 2), accent);
}

} // namespace vesmor

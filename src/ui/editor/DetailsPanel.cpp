/*
 * Builds a two-page panel, a form and a scrolling split editor, and keeps its height fitted to the
 * page shown. Values come in through showDraft(), and the user's edits go out as signals; nothing
 * here writes to the draft or the store. The height of the Splits page depends on the list height,
 * the visible right edge, the viewport width and the split lines, and a change to any of them ends
 * in sizeSplitsArea().
 */
#include "editor/DetailsPanel.h"

#include "core/AccountKind.h"
#include "editor/SplitEditor.h"
#include "editor/TxnDraft.h"
#include "store/AppStore.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

constexpr int pickerWidth = 220;
constexpr int formWidth = 520;
constexpr int listRoomKept = 200;
constexpr int leastSplitsHeight = 120;

struct Status {
    QString title;
    QString value;
};

// The order matters: showDraft() falls back to the first row for a mark it does not find.
const QList<Status>& statuses()
{
    static const QList<Status> table = {
        {QStringLiteral("Not cleared"), QString()},
        {QStringLiteral("Cleared"), QStringLiteral("*")},
        {QStringLiteral("Reconciled"), QStringLiteral("X")},
    };
    return table;
}

// Setting a QLineEdit's text moves the cursor to the end and drops its undo history, even when the
// text is equal. Skipping equal text lets a draft updated from the user's own typing come back
// without disturbing the field. A different text does replace what is there.
void setTextKeepingTyping(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

DetailsPanel::DetailsPanel(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , segments_(new QButtonGroup(this))
    , pages_(new QStackedWidget(this))
    , splitsArea_(new QScrollArea(this))
    , splits_(new SplitEditor(store, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* picker = new QWidget(this);
    picker->setFixedWidth(pickerWidth);
    picker->setAccessibleName(QStringLiteral("Details or splits"));
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    for (const QString& title : {QStringLiteral("Details"), QStringLiteral("Splits")}) {
        auto* button = new QPushButton(title, picker);
        button->setCheckable(true);
        button->setAccessibleName(QStringLiteral("Details or splits: ") + title);
        // The id is the number of buttons added so far, so the two get 0 and 1. These must match
        // the Tab values and the order in which the pages are added below, since one number serves
        // as button id, page index and tab.
        segments_->addButton(button, segments_->buttons().size());
        pickerRow->addWidget(button);
    }
    segments_->button(details)->setChecked(true);
    // idClicked comes only from a click, so tabChosen is not emitted when code calls setTab().
    connect(segments_, &QButtonGroup::idClicked, this, [this](int id) {
        setTab(id);
        Q_EMIT tabChosen(id);
    });
    column->addWidget(picker, 0, Qt::AlignHCenter);

    // buildDetails() creates the account picker, so it has to run before refillAccounts() below;
    // setTab() in turn needs both pages in place.
    pages_->addWidget(buildDetails());
    splitsArea_->setWidget(splits_);
    splitsArea_->setWidgetResizable(true);
    splitsArea_->setFrameShape(QFrame::NoFrame);
    // The editor's tint shows through, as it does behind the Details tab.
    splitsArea_->viewport()->setAutoFillBackground(false);
    splits_->setAutoFillBackground(false);
    splitsArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pages_->addWidget(splitsArea_);
    column->addWidget(pages_);

    // The filter catches the two changes no setter reports: split lines that alter the layout, and
    // a new viewport width.
    splits_->installEventFilter(this);
    splitsArea_->viewport()->installEventFilter(this);
    connect(&store_, &AppStore::accountsChanged, this, &DetailsPanel::refillAccounts);
    refillAccounts();
    setTab(details);
}

QWidget* DetailsPanel::buildDetails()
{
    auto* page = new QWidget(this);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* formBox = new QWidget(page);
    formBox->setMaximumWidth(formWidth);
    auto* form = new QFormLayout(formBox);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto* accountCell = new QWidget(formBox);
    auto* accountRow = new QHBoxLayout(accountCell);
    accountRow->setContentsMargins(0, 0, 0, 0);
    account_ = new QComboBox(accountCell);
    account_->setAccessibleName(QStringLiteral("Account"));
    accountName_ = new QLabel(accountCell);
    accountName_->setAccessibleName(QStringLiteral("Account"));
    accountRow->addWidget(account_, 1);
    accountRow->addWidget(accountName_, 1);
    // Access keys reach each field from anywhere in the editor while this tab is shown; their
    // letters avoid the menu bar's and the editor buttons'.
    auto* accountLabel = new QLabel(QStringLiteral("Acc&ount"), formBox);
    // The row's field is a plain container, so the label must name the picker itself as its buddy.
    // For the rows with a text label, QFormLayout sets the buddy on its own.
    accountLabel->setBuddy(account_);
    form->addRow(accountLabel, accountCell);
    // activated comes only from a choice by the user, so setCurrentIndex() in showDraft() and
    // refillAccounts() is not reported as an edit. The textEdited signals used for memo and tags
    // work the same way.
    connect(account_, &QComboBox::activated, this,
        [this](int index) { Q_EMIT accountChosen(account_->itemData(index).toLongLong()); });

    memo_ = new QLineEdit(formBox);
    memo_->setAccessibleName(QStringLiteral("Memo"));
    form->addRow(QStringLiteral("&Memo"), memo_);
    connect(memo_, &QLineEdit::textEdited, this, &DetailsPanel::memoEdited);

    tags_ = new QLineEdit(formBox);
    tags_->setAccessibleName(QStringLiteral("Tags"));
    form->addRow(QStringLiteral("Ta&gs"), tags_);
    connect(tags_, &QLineEdit::textEdited, this, &DetailsPanel::tagsEdited);

    status_ = new QComboBox(formBox);
    status_->setAccessibleName(QStringLiteral("Status"));
    for (const Status& status : statuses())
        status_->addItem(status.title, status.value);
    form->addRow(QStringLiteral("Stat&us"), status_);
    connect(status_, &QComboBox::activated, this,
        [this](int index) { Q_EMIT statusChosen(status_->itemData(index).toString()); });

    centre->addStretch(1);
    centre->addWidget(formBox, 3);
    centre->addStretch(1);
    return page;
}

QPushButton* DetailsPanel::segment(int tab) const
{
    return qobject_cast<QPushButton*>(segments_->button(tab));
}

int DetailsPanel::tab() const
{
    return pages_->currentIndex();
}

void DetailsPanel::setTab(int tab)
{
    // Any value but splits selects the details page.
    const int page = tab == splits ? splits : details;
    segments_->button(page)->setChecked(true);
    // The panel is as tall as the tab shown, not as the taller of the two.
    for (int i = 0; i < pages_->count(); ++i) {
        // QStackedWidget takes its size hint from all its pages but counts an Ignored one as zero,
        // so only the shown page sets the height.
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages_->widget(i)->setSizePolicy(policy, policy);
    }
    pages_->setCurrentIndex(page);
    sizeSplitsArea();
}

QList<qint64> DetailsPanel::accountChoices(const AppStore& store)
{
    QList<qint64> ids;
    for (const Account& account : store.accounts()) {
        if (AccountKinds::group(account.kind) != AccountGroup::investing)
            ids << account.id;
    }
    return ids;
}

void DetailsPanel::refillAccounts()
{
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker quiet(account_);
    account_->clear();
    for (const qint64 id : accountChoices(store_))
        account_->addItem(store_.account(id)->name, id);
    // Clearing lost the selection, so the account of the last draft shown is selected again by id,
    // as its row may have moved. Before the first showDraft() there is none to restore.
    if (shownAccount_)
        account_->setCurrentIndex(account_->findData(*shownAccount_));
}

void DetailsPanel::showDraft(const TxnDraft& draft)
{
    // A draft with an id is already stored, so its account appears as a plain name; only a new one
    // gets the picker.
    const bool stored = draft.id.has_value();
    account_->setVisible(!stored);
    accountName_->setVisible(stored);
    shownAccount_ = draft.accountID;
    const std::optional<Account> account = store_.account(draft.accountID);
    accountName_->setText(account ? account->name : QString());
    // An account that is not among the choices, such as an investment account, gives -1 and leaves
    // the picker with nothing selected.
    if (!stored)
        account_->setCurrentIndex(account_->findData(draft.accountID));

    setTextKeepingTyping(memo_, draft.memo);
    setTextKeepingTyping(tags_, draft.tag);
    // The single tags field can be edited only while the draft has no split lines.
    tags_->setEnabled(draft.splits.isEmpty());
    const int status = status_->findData(draft.cleared);
    status_->setCurrentIndex(status >= 0 ? status : 0);
}

void DetailsPanel::setListHeight(int height)
{
    // A height of zero or less counts as unknown and is replaced by 600, the same value the member
    // starts with.
    listHeight_ = height > 0 ? height : 600;
    sizeSplitsArea();
}

void DetailsPanel::setVisibleRight(int right)
{
    if (right == visibleRight_)
        return;
    visibleRight_ = right;
    sizeSplitsArea();
}

// As tall as the lines need, but never more than leaves 200 of the list's height in view.
void DetailsPanel::sizeSplitsArea()
{
    // The upper limit: a list of 600 allows 600 - 200 = 400, while one of 250 would leave 50 and
    // gets the least height, 120.
    int height = qMax(leastSplitsHeight, listHeight_ - listRoomKept);
    // The help text wraps: its height follows the width the lines really get, not the width
    // its size hint guesses, or its last line would hide under the button bar.
    const int room = splitsArea_->viewport()->width();
    // visibleRight_ counts from the panel's left edge, so the area's own offset is taken off: 400
    // with the area at 12 leaves 388 in view. The clamp keeps the result between nothing and the
    // full viewport.
    const int inView = visibleRight_ > 0 ? visibleRight_ - splitsArea_->mapTo(this, QPoint()).x() : room;
    splits_->setVisibleWidth(std::clamp(inView, 0, room));
    // Lines that cannot shrink to the viewport are laid out at their minimum width, so the height
    // is asked for that width.
    const int width = qMax(room, splits_->minimumSizeHint().width());
    int content = splits_->hasHeightForWidth() && room > 0 ? splits_->heightForWidth(width)
                                                             : splits_->sizeHint().height();
    // Lines wider than the viewport bring up the horizontal scroll bar, which would otherwise
    // cover part of the content's height.
    if (width > room && room > 0)
        content += splitsArea_->horizontalScrollBar()->sizeHint().height();
    // Content can only lower the limit, even below 120: lines needing 90 get 90, lines needing 700
    // under a limit of 400 get 400 and scroll.
    if (content > 0)
        height = qMin(height, content);
    splitsArea_->setFixedHeight(height);
}

bool DetailsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == splits_ && event->type() == QEvent::LayoutRequest)
        || (watched == splitsArea_->viewport() && event->type() == QEvent::Resize))
        sizeSplitsArea();
    // The event is only observed and goes on to its receiver, which still has to do its own
    // layout.
    return QWidget::eventFilter(watched, event);
}

} // namespace vesmor

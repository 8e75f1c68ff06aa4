/*
 * Edits a transaction's split lines as rows of fields, or offers to start a split while there are
 * none. lines_ holds the data and fields_ the widgets, tied together by the line's id. Typing runs
 * through edit into lines_ and out through linesEdited; lists from the host come in through
 * setLines, and placeRows brings the rows in step. A changed amount or total starts settleTimer_,
 * after which settle has SplitAllocation work over the lines and publishes the result if it
 * reports a change.
 */
#include "editor/SplitEditor.h"

#include "core/Money.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "editor/SplitAllocation.h"
#include "editor/TransferPicker.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/GlyphButton.h"
#include "widgets/Typography.h"
#include "widgets/WheelGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

constexpr int buttonsWidth = 44;
constexpr int tagsWidth = 110;
constexpr int transferWidth = 150;
constexpr int amountWidth = 110;
constexpr int notesWidth = 130;
// The least width the category column asks for; on a narrow view it may still shrink to
// leastCategoryWidth.
constexpr int minimumCategoryWidth = 190;
constexpr int spacing = 6;
// How far each column gives way on a narrow register, in this order, before the lines scroll
// sideways: the notes and tags first, the transfer next, the category last.
constexpr int leastNotesWidth = 70;
constexpr int leastTagsWidth = 70;
constexpr int leastTransferWidth = 110;
constexpr int leastCategoryWidth = 140;
constexpr int maximumCategoryWidth = 420;
constexpr int categoryRoom = 70;
// Shared by Chip's painting and totalInk, so the text colour is worked out against the chip as
// drawn.
constexpr double chipFill = 0.08;

void setInk(QLabel* label, const QColor& ink)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    label->setPalette(palette);
}

const QString helpText = QStringLiteral(
    "Change the first amount and Vesmor adds a line with the balance. Keep going until Unallocated is "
    "0.00; lines you have entered are never changed. Type = in an amount to calculate. Amounts use the "
    "transaction's sign (payments negative, deposits positive); use Transfer to send part to another "
    "account.");

// The transaction's total in a small rounded chip over the Amount title.
class Chip : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(float(chipFill));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        // Ended before QLabel paints, since a widget takes only one active painter at a time.
        painter.end();
        QLabel::paintEvent(event);
    }
};

QLabel* title(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextStyle(label, TextStyle::caption);
    setTextRole(label, TextRole::secondary);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

QStringList amountsOf(const QList<SplitDraft>& lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const SplitDraft& line : lines)
        texts << line.amountText;
    return texts;
}

} // namespace

SplitEditor::SplitEditor(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , settleTimer_(new QTimer(this))
{
    // Each start() begins the wait again, so a run of keystrokes is settled once, after the last.
    settleTimer_->setSingleShot(true);
    settleTimer_->setInterval(settleDelayMs);
    connect(settleTimer_, &QTimer::timeout, this, &SplitEditor::settle);
    connect(&store_, &AppStore::categoryNamesChanged, this, &SplitEditor::refreshCategoryWidth);
    // The titles must exist before refreshCategoryWidth sets their widths, so build comes first;
    // placeRows then picks between the empty state and the table.
    build();
    refreshCategoryWidth();
    placeRows();
    onThemeRestyle(this, [this](const Theme&) { refreshFigures(); });
}

// Builds both the offer to split and the table; placeRows decides which one shows, and fills
// rowsLayout_, which starts out empty between header and footer.
void SplitEditor::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setSpacing(8);
    auto* notSplit = new QLabel(QStringLiteral("This transaction is not split."), empty_);
    setTextRole(notSplit, TextRole::secondary);
    startButton_ = new QPushButton(QStringLiteral("Split this transaction"), empty_);
    connect(startButton_, &QPushButton::clicked, this, &SplitEditor::startRequested);
    emptyColumn->addWidget(notSplit, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(startButton_, 0, Qt::AlignHCenter);
    column->addWidget(empty_);

    table_ = new QWidget(this);
    auto* tableColumn = new QVBoxLayout(table_);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(6);

    header_ = new QWidget(table_);
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(spacing);
    header->addSpacing(buttonsWidth);
    categoryTitle_ = title(QStringLiteral("Category"), categoryWidth_, Qt::AlignLeft, header_);
    header->addWidget(categoryTitle_);
    tagsTitle_ = title(QStringLiteral("Tags"), tagsWidth, Qt::AlignLeft, header_);
    header->addWidget(tagsTitle_);
    transferTitle_ = title(QStringLiteral("Transfer"), transferWidth, Qt::AlignLeft, header_);
    header->addWidget(transferTitle_);
    auto* amountTitles = new QVBoxLayout;
    amountTitles->setSpacing(2);
    totalChip_ = new Chip(header_);
    setTextStyle(totalChip_, TextStyle::caption);
    totalChip_->setContentsMargins(6, 2, 6, 2);
    amountTitles->addWidget(totalChip_, 0, Qt::AlignRight);
    amountTitles->addWidget(title(QStringLiteral("Amount"), amountWidth, Qt::AlignRight, header_));
    header->addLayout(amountTitles);
    notesTitle_ = title(QStringLiteral("Notes"), notesWidth, Qt::AlignLeft, header_);
    header->addWidget(notesTitle_);
    header->addStretch(1);
    tableColumn->addWidget(header_);

    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(6);
    tableColumn->addLayout(rowsLayout_);

    footer_ = new QWidget(table_);
    auto* footer = new QVBoxLayout(footer_);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(6);
    auto* unallocatedRow = new QHBoxLayout;
    unallocatedRow->addStretch(1);
    unallocated_ = new QLabel(footer_);
    unallocatedRow->addWidget(unallocated_);
    footer->addLayout(unallocatedRow);

    help_ = new QLabel(helpText, footer_);
    help_->setWordWrap(true);
    setTextStyle(help_, TextStyle::caption);
    setTextRole(help_, TextRole::secondary);
    footer->addWidget(help_);
    tableColumn->addWidget(footer_);
    column->addWidget(table_);
}

int SplitEditor::categoryWidth() const
{
    return categoryWidth_;
}

// The column follows the widest category name plus 70, kept between 190 and 420: a widest name of
// 90 pixels gives 160, raised to 190; one of 200 gives 270; one of 400 gives 470, cut to 420.
void SplitEditor::refreshCategoryWidth()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& name : store_.categoryNames())
        widest = std::max(widest, metrics.horizontalAdvance(name));
    categoryWidth_ = std::clamp(widest + categoryRoom, minimumCategoryWidth, maximumCategoryWidth);
    fitColumns();
}

// Shares out a narrow view: the shortfall is taken from the notes, then tags, transfer and
// category, each only down to its least width. With a category of 190 the full table takes 184 +
// 580 = 764; at a visible width of 700 the excess is 64, so the notes give 60 and the tags 4.
// Below 574 nothing more gives way and the lines stay wider than the view.
SplitEditor::ColumnWidths SplitEditor::fittedColumns(int visibleWidth) const
{
    ColumnWidths widths {categoryWidth_, tagsWidth, transferWidth, notesWidth};
    if (visibleWidth <= 0)
        return widths;
    const int fixed = buttonsWidth + amountWidth + 5 * spacing;
    int excess = fixed + widths.category + widths.tags + widths.transfer + widths.notes - visibleWidth;
    const auto giveWay = [&excess](int& width, int least) {
        // A negative excess means there is room to spare and clamps to 0; the max keeps the upper
        // bound from falling under the lower one, which std::clamp does not allow.
        const int given = std::clamp(excess, 0, std::max(0, width - least));
        width -= given;
        excess -= given;
    };
    giveWay(widths.notes, leastNotesWidth);
    giveWay(widths.tags, leastTagsWidth);
    giveWay(widths.transfer, leastTransferWidth);
    giveWay(widths.category, std::min(leastCategoryWidth, categoryWidth_));
    return widths;
}

void SplitEditor::fitColumns()
{
    const ColumnWidths widths = fittedColumns(visibleWidth_);
    if (widths == columns_)
        return;
    columns_ = widths;
    categoryTitle_->setFixedWidth(columns_.category);
    tagsTitle_->setFixedWidth(columns_.tags);
    transferTitle_->setFixedWidth(columns_.transfer);
    notesTitle_->setFixedWidth(columns_.notes);
    for (const SplitLineFields& fields : std::as_const(fields_))
        applyColumns(fields);
}

void SplitEditor::applyColumns(const SplitLineFields& fields) const
{
    fields.category->setFixedWidth(columns_.category);
    fields.tags->setFixedWidth(columns_.tags);
    fields.transfer->setFixedWidth(columns_.transfer);
    fields.notes->setFixedWidth(columns_.notes);
}

// Makes the widgets of one line and ties each field to its member of SplitDraft. The handlers hold
// the line's id, not a reference to the line, because setLines and settle replace the whole list
// while the row lives on.
SplitLineFields SplitEditor::makeRow(const SplitDraft& line)
{
    const QUuid id = line.id;
    SplitLineFields fields;
    fields.row = new QWidget(table_);
    auto* row = new QHBoxLayout(fields.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    auto* buttons = new QWidget(fields.row);
    buttons->setFixedWidth(buttonsWidth);
    auto* pair = new QHBoxLayout(buttons);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(4);
    fields.remove
        = new GlyphButton(QStringLiteral("minus.circle"), QStringLiteral("Remove split line"), buttons);
    fields.add
        = new GlyphButton(QStringLiteral("plus.circle"), QStringLiteral("Add split line below"), buttons);
    fields.remove->setFixedSize(20, 20);
    fields.add->setFixedSize(20, 20);
    pair->addWidget(fields.remove);
    pair->addWidget(fields.add);
    row->addWidget(buttons, 0, Qt::AlignTop);

    fields.category = new CategoryField(store_, CategoryField::Options {}, fields.row);
    fields.tags = new QLineEdit(fields.row);
    fields.tags->setPlaceholderText(QStringLiteral("Tags"));
    fields.tags->setAccessibleName(QStringLiteral("Tags"));
    fields.transfer = new TransferPicker(store_, fields.row);
    // setOwnAccount reaches only the rows that exist, so a new row takes the account from here.
    fields.transfer->setOwnAccount(ownAccount_);
    fields.amount = new CalcField(QStringLiteral("Amount"), fields.row);
    fields.amount->setAlignment(Qt::AlignRight);
    fields.amount->setFixedWidth(amountWidth);
    fields.notes = new QLineEdit(fields.row);
    fields.notes->setPlaceholderText(QStringLiteral("Notes"));
    fields.notes->setAccessibleName(QStringLiteral("Notes"));
    applyColumns(fields);
    for (QWidget* cell : std::initializer_list<QWidget*> {
             fields.category, fields.tags, fields.transfer, fields.amount, fields.notes})
        row->addWidget(cell, 0, Qt::AlignTop);
    row->addStretch(1);
    // The lines scroll under the wheel; a line's transfer account changes only when chosen.
    WheelGuard::install(fields.row);

    connect(fields.remove, &QToolButton::clicked, this, [this, id] { removeLine(id); });
    connect(fields.add, &QToolButton::clicked, this, [this, id] { addLine(id); });
    connect(fields.category, &CategoryField::textEdited, this,
        [this, id](const QString& text) { edit(id, [&](SplitDraft& l) { l.category = text; }); });
    connect(fields.tags, &QLineEdit::textEdited, this,
        [this, id](const QString& text) { edit(id, [&](SplitDraft& l) { l.tag = text; }); });
    connect(fields.transfer, &TransferPicker::accountChosen, this,
        [this, id](const QString& name) { edit(id, [&](SplitDraft& l) { l.transfer = name; }); });
    connect(fields.amount, &CalcField::amountEdited, this,
        [this, id](const QString& text) { edit(id, [&](SplitDraft& l) { l.amountText = text; }); });
    // Leaving the amount settles at once, without waiting for the timer.
    connect(fields.amount, &CalcField::left, this, &SplitEditor::settle);
    connect(fields.amount, &CalcField::calculatingChanged, this, &SplitEditor::calculatingChanged);
    connect(fields.notes, &QLineEdit::textEdited, this,
        [this, id](const QString& text) { edit(id, [&](SplitDraft& l) { l.memo = text; }); });
    fill(fields, line);
    return fields;
}

void SplitEditor::fill(const SplitLineFields& fields, const SplitDraft& line)
{
    fields.category->setText(line.category);
    // QLineEdit::setText puts the cursor at the end and drops the selection and undo history, so
    // equal text is left alone; otherwise a refill would disturb someone typing in the middle of a
    // tag.
    if (fields.tags->text() != line.tag)
        fields.tags->setText(line.tag);
    fields.transfer->setAccount(line.transfer);
    fields.amount->setAmountText(line.amountText);
    if (fields.notes->text() != line.memo)
        fields.notes->setText(line.memo);
}

// Brings rows, tab order and figures in step with lines_, so it must run whenever lines come or
// go. It does not publish; callers that changed the lines do so themselves.
void SplitEditor::placeRows()
{
    // Rows of lines that are gone go; rows of lines that stay keep their fields and focus.
    for (auto it = fields_.begin(); it != fields_.end();) {
        const bool kept = std::any_of(
            lines_.cbegin(), lines_.cend(), [&](const SplitDraft& line) { return line.id == it.key(); });
        if (kept) {
            ++it;
            continue;
        }
        // The row may be going because its own remove button was clicked, so it is hidden now and
        // deleted later, once that button's signal has been handled.
        it->row->hide();
        it->row->deleteLater();
        it = fields_.erase(it);
    }
    for (int i = 0; i < lines_.size(); ++i) {
        const SplitDraft& line = lines_.at(i);
        auto found = fields_.find(line.id);
        if (found == fields_.end())
            found = fields_.insert(line.id, makeRow(line));
        else
            fill(*found, line);
        // Rows waiting for deletion still sit in the layout, so positions are put right one by
        // one. With A, B, C and A removed, B moves from 1 to 0 and C from 2 to 1, which leaves A
        // last. A new row has index -1 and is inserted too.
        if (rowsLayout_->indexOf(found->row) != i) {
            rowsLayout_->removeWidget(found->row);
            rowsLayout_->insertWidget(i, found->row);
        }
    }
    // Keyboard order follows the rows, and within a line what the eye reads: the buttons that
    // remove or add a line where they stand at its start, then its fields, so that Tab from the
    // category on reaches the amount without passing a button that throws the line away.
    QWidget* previous = nullptr;
    for (const SplitDraft& line : std::as_const(lines_)) {
        const SplitLineFields& fields = fields_[line.id];
        for (QWidget* cell : std::initializer_list<QWidget*> {fields.remove, fields.add, fields.category->lineEdit(),
                 fields.tags, fields.transfer, fields.amount, fields.notes}) {
            if (previous)
                setTabOrder(previous, cell);
            previous = cell;
        }
    }
    // The start button goes away as the first line comes: its focus goes on to that line.
    const bool startHadFocus = startButton_->hasFocus();
    // Hiding the focused button takes its focus away, which is why startHadFocus is read before
    // this.
    empty_->setVisible(lines_.isEmpty());
    table_->setVisible(!lines_.isEmpty());
    if (startHadFocus && !lines_.isEmpty())
        focusFirstField();
    refreshFigures();
}

void SplitEditor::focusFirstField()
{
    if (lines_.isEmpty()) {
        startButton_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (const SplitLineFields* fields = fieldsOf(lines_.first().id))
        fields->category->setFocus(Qt::ShortcutFocusReason);
}

// The pointer is into fields_ and holds only until a row is added or removed; it is null when the
// line has no row.
const SplitLineFields* SplitEditor::fieldsOf(const QUuid& line) const
{
    const auto found = fields_.constFind(line);
    return found == fields_.cend() ? nullptr : &*found;
}

// Takes the host's list. One equal to lines_ is dropped, so a host that hands back what
// linesEdited gave it causes no second round. Nothing is published here, but changed amounts start
// the wait, and the settle that follows may publish.
void SplitEditor::setLines(const QList<SplitDraft>& lines)
{
    if (lines == lines_)
        return;
    lines_ = lines;
    placeRows();
    noticeAmounts();
}

// A new total leaves the amount texts as they are, so noticeAmounts would not see it and the timer
// is started directly.
void SplitEditor::setTotal(std::optional<qint64> total)
{
    if (total == total_)
        return;
    total_ = total;
    refreshFigures();
    settleTimer_->start();
}

void SplitEditor::setOwnAccount(std::optional<qint64> accountID)
{
    ownAccount_ = accountID;
    for (const SplitLineFields& fields : std::as_const(fields_))
        fields.transfer->setOwnAccount(accountID);
}

// A width of 0 or less is ignored, so the last usable one stays in force. Capping the footer keeps
// the help and the Unallocated figure inside the view when the lines are wider.
void SplitEditor::setVisibleWidth(int width)
{
    if (width <= 0)
        return;
    if (footer_->maximumWidth() != width)
        footer_->setMaximumWidth(width);
    visibleWidth_ = width;
    fitColumns();
}

bool SplitEditor::isSettlePending() const
{
    return settleTimer_->isActive();
}

// Writes one typed change into lines_ and passes the list on. The rows are not refilled, since the
// field already shows what was typed.
void SplitEditor::edit(const QUuid& line, const std::function<void(SplitDraft&)>& change)
{
    for (SplitDraft& split : lines_) {
        if (split.id == line) {
            change(split);
            break;
        }
    }
    refreshFigures();
    publish();
    noticeAmounts();
}

void SplitEditor::publish()
{
    Q_EMIT linesEdited(lines_);
}

// Any change of the amounts, a line added or removed included, waits for the user to pause.
void SplitEditor::noticeAmounts()
{
    const QStringList amounts = amountsOf(lines_);
    // Texts equal to those last seen do not restart a running wait, so typing a note need not put
    // off the settle.
    if (amounts == amountTexts_)
        return;
    amountTexts_ = amounts;
    settleTimer_->start();
}

// The new line's row exists only after placeRows, so the focus comes last; it is looked up by id
// because publish may have led the host to replace the list.
void SplitEditor::addLine(const QUuid& after)
{
    const QUuid added = SplitAllocation::addLine(lines_, after, total_);
    placeRows();
    publish();
    noticeAmounts();
    if (const SplitLineFields* fields = fieldsOf(added))
        fields->category->setFocus(Qt::OtherFocusReason);
}

// The removal is published first, and settle then runs at once rather than after a pause, so
// linesEdited may go out twice.
void SplitEditor::removeLine(const QUuid& line)
{
    lines_.removeIf([&](const SplitDraft& split) { return split.id == line; });
    placeRows();
    publish();
    settle();
}

// Runs from the timer, on leaving an amount and after a removal. It works on a copy, and lines_
// changes only when SplitAllocation::settle returns true.
void SplitEditor::settle()
{
    settleTimer_->stop();
    QList<SplitDraft> settled = lines_;
    if (!SplitAllocation::settle(settled, total_))
        return;
    lines_ = settled;
    // Recording the new texts here keeps settle's own changes from counting as an edit and
    // starting the timer again.
    amountTexts_ = amountsOf(lines_);
    placeRows();
    publish();
}

// Runs after changes of the lines, the total or the theme. A missing total shows as zero in the
// chip, while SplitAllocation::unallocated is given the empty optional itself.
void SplitEditor::refreshFigures()
{
    const Theme theme = ThemeStore::shared().effective();
    totalChip_->setText(QStringLiteral("Total ") + Money::formatEditable(total_.value_or(0)));
    setInk(totalChip_, totalInk(theme, palette()));
    const qint64 rest = SplitAllocation::unallocated(lines_, total_);
    unallocated_->setText(QStringLiteral("Unallocated: ") + Money::format(rest));
    setInk(unallocated_, unallocatedInk(theme, palette(), rest));
}

QColor SplitEditor::unallocatedInk(const Theme& theme, const QPalette& palette, qint64 rest)
{
    // Only an exact 0 gets the positive tone; a rest of 1 or -1 is shown as negative alike.
    const QColor tone = rest == 0 ? ThemePaint::positive(theme) : ThemePaint::negative(theme);
    return ThemePaint::readable(tone, InlineEditor::ground(theme, palette));
}

QColor SplitEditor::totalInk(const Theme& theme, const QPalette& palette)
{
    // The chip's ground is the editor's ground with the text colour mixed in by chipFill, so the
    // contrast is judged there and not against the bare ground.
    const QColor chip = ThemePalettes::mix(InlineEditor::ground(theme, palette),
        palette.color(QPalette::Active, QPalette::WindowText), chipFill);
    return ThemePaint::readable(ThemePaint::secondaryText(theme, palette), chip, ThemePaint::secondaryTextContrast);
}

} // namespace vesmor

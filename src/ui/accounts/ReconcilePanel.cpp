#include "accounts/ReconcilePanel.h"

#include "core/Money.h"
#include "editor/CalculatorPad.h"
#include "editor/TypedDate.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/AlertTitle.h"
#include "widgets/FlowLayout.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

enum Line { opening, deposits, payments, cleared, ending, differenceLine, lineCount };

// How much of the accent the bar's ground takes.
constexpr double accentWash = 0.08;

QFont monospacedDigits(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(base.pointSizeF());
    return font;
}

// The bar's margins and gaps in full and compact, and the room between its title and its help.
const QMargins fullMargins(12, 14, 12, 12);
const QMargins compactMargins(12, 4, 12, 4);
struct Gaps {
    int top;      // between the statement's text and its figures
    int commands; // between the commands that mark and those that end
    int column;   // between those two rows
};
constexpr Gaps fullGaps {24, 10, 8};
constexpr Gaps compactGaps {6, 4, 4};
constexpr int aboutSpacing = 3;

QColor accentOf(const QWidget* widget)
{
    return ThemePaint::accent(ThemeStore::shared().effective(), widget->palette());
}

} // namespace

ReconcilePanel::ReconcilePanel(
    AppStore& store, const Account& account, std::function<void()> onChangeStatement, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , account_(account)
    , session_(store.reconcile().value_or(ReconcileSession {account.id, {}, 0}))
    , onChangeStatement_(std::move(onChangeStatement))
{
    setObjectName(QStringLiteral("reconcilePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(fullMargins);
    column->setSpacing(fullGaps.column);

    // The statement's text and its figures stand side by side on a wide pane; on a narrow one the
    // figures move below the text, so that neither the title nor a figure is cut.
    auto* top = new WrapRow(fullGaps.top);
    top_ = top;
    auto* aboutBox = new QWidget(this);
    auto* about = new QVBoxLayout(aboutBox);
    about->setContentsMargins(0, 0, 0, 0);
    about->setSpacing(aboutSpacing);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(6);
    auto* seal = new QLabel(aboutBox);
    headingRow->addWidget(seal, 0, Qt::AlignTop);
    heading_ = new QLabel(aboutBox);
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    setTextStyle(heading_, TextStyle::headline);
    headingRow->addWidget(heading_, 1);
    about->addLayout(headingRow);
    help_
        = new QLabel(QStringLiteral("The register shows only what is not yet reconciled through that date. "
                                    "Tick the Clr box on each transaction that appears on your statement. "
                                    "You can add, edit, delete or duplicate transactions as you go."),
            aboutBox);
    help_->setWordWrap(true);
    setTextStyle(help_, TextStyle::caption);
    setTextRole(help_, TextRole::secondary);
    about->addWidget(help_);
    about->addStretch();
    top->setLeading(aboutBox);
    labels_.resize(lineCount);
    values_.resize(lineCount);
    auto* figuresBox = new QWidget(this);
    auto* figureColumns = new FlowLayout(24, figuresBox);
    figureColumns->addWidget(figures({opening, deposits, payments}));
    figureColumns->addWidget(figures({cleared, ending, differenceLine}));
    top->setTrailing(figuresBox);
    differenceLabel_ = labels_.at(differenceLine);
    differenceValue_ = values_.at(differenceLine);
    for (QLabel* bold : {differenceLabel_, differenceValue_}) {
        QFont font = bold->font();
        font.setWeight(QFont::DemiBold);
        bold->setFont(font);
    }
    column->addLayout(top);

    // The commands wrap as the figures do; the ones that end the reconciliation keep the right.
    auto* commands = new WrapRow(fullGaps.commands);
    commands_ = commands;
    auto* tools = new QWidget(this);
    auto* toolRow = new FlowLayout(10, tools);
    auto* ends = new QWidget(this);
    auto* endRow = new QHBoxLayout(ends);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    markAll_ = new QPushButton(QStringLiteral("Mark All"), this);
    clearAll_ = new QPushButton(QStringLiteral("Clear All"), this);
    change_ = new QPushButton(QStringLiteral("Change Statement…"), this);
    calculator_ = new QPushButton(QStringLiteral("Calculator"), this);
    // The symbols are drawn in the theme's ink, and again when the theme changes.
    const auto drawSymbols = [seal, calculator = calculator_] {
        seal->setPixmap(Glyphs::pixmap(QStringLiteral("checkmark.seal"),
            seal->palette().color(QPalette::Active, QPalette::WindowText), 16, seal->devicePixelRatioF()));
        calculator->setIcon(plateIcon(calculator, QStringLiteral("plus.forwardslash.minus"), 14));
    };
    drawSymbols();
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("calculatorResult"));
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    result_->setFont(monospacedDigits(result_->font()));
    result_->hide();
    stop_ = new QPushButton(QStringLiteral("Stop for Now"), this);
    stop_->setToolTip(
        QStringLiteral("Leave reconciling. Your check marks are kept, so you can come back and continue."));
    finish_ = new QPushButton(QStringLiteral("Finish"), this);
    finish_->setObjectName(QStringLiteral("finishReconcile"));
    setProminent(finish_);
    finish_->setDefault(true);
    adjust_ = new QPushButton(this);
    adjust_->setObjectName(QStringLiteral("adjustAndFinish"));
    for (QWidget* widget :
        {static_cast<QWidget*>(markAll_), static_cast<QWidget*>(clearAll_), static_cast<QWidget*>(change_),
            static_cast<QWidget*>(calculator_), static_cast<QWidget*>(result_)})
        toolRow->addWidget(widget);
    endRow->addWidget(stop_);
    endRow->addWidget(finish_);
    endRow->addWidget(adjust_);
    commands->setLeading(tools);
    commands->setTrailing(ends);
    column->addLayout(commands);

    connect(markAll_, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(clearAll_, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(change_, &QPushButton::clicked, this, [this] {
        if (onChangeStatement_)
            onChangeStatement_();
    });
    connect(calculator_, &QPushButton::clicked, this, &ReconcilePanel::openCalculator);
    connect(stop_, &QPushButton::clicked, this, &ReconcilePanel::askToStop);
    connect(finish_, &QPushButton::clicked, this, [this] { finish(0); });
    connect(adjust_, &QPushButton::clicked, this, [this] {
        if (const std::optional<qint64> difference = totals_.differenceCents(session_.endingCents))
            finish(*difference);
    });
    connect(&store_, &AppStore::revisionChanged, this, &ReconcilePanel::reload);
    connect(&store_, &AppStore::reconcileChanged, this, [this] {
        const std::optional<ReconcileSession>& session = store_.reconcile();
        if (session && session->accountID == account_.id && *session != session_) {
            session_ = *session;
            reload();
        }
    });
    onThemeRestyle(this, [this, drawSymbols](const Theme&) {
        drawSymbols();
        showFigures();
        update();
    });
    setTextGround(this, &ReconcilePanel::ground);
    reload();
}

QWidget* ReconcilePanel::figures(const QList<int>& lines)
{
    auto* box = new QWidget(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    for (int line : lines) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(box);
        auto* value = new QLabel(box);
        labels_[line] = label;
        values_[line] = value;
        label->setTextFormat(Qt::PlainText);
        value->setFont(monospacedDigits(value->font()));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label);
        row->addStretch(1);
        // The figure never lies over its label, however long either is.
        row->addSpacing(16);
        row->addWidget(value);
        rows->addLayout(row);
    }
    box->setMinimumWidth(240);
    return box;
}

void ReconcilePanel::reload()
{
    const QList<Txn>& rows = rows_.read(store_, account_.id, session_.statementISO);
    totals_ = ReconcileRules::totals(rows_.reconciledCents(), rows);
    showFigures();
}

void ReconcilePanel::showFigures()
{
    heading_->setText(
        QStringLiteral("Reconciling to the statement ending ") + TypedDate::shownDay(session_.statementISO));
    const std::optional<qint64> differenceCents = totals_.differenceCents(session_.endingCents);
    const QList<std::pair<QString, std::optional<qint64>>> lines {
        {QStringLiteral("Opening balance"), totals_.openingCents},
        {ReconcileRules::depositsLabel(account_.kind, totals_.deposits), totals_.depositsCents},
        {ReconcileRules::paymentsLabel(account_.kind, totals_.payments), totals_.paymentsCents},
        {QStringLiteral("Cleared balance"), totals_.clearedCents()},
        {QStringLiteral("Statement ending balance"), session_.endingCents},
        {QStringLiteral("Difference"), differenceCents},
    };
    for (int line = 0; line < lineCount; ++line) {
        labels_.at(line)->setText(lines.at(line).first);
        values_.at(line)->setText(Money::formatTotal(lines.at(line).second));
    }
    const Theme& theme = ThemeStore::shared().effective();
    for (QLabel* value : std::as_const(values_)) {
        // A difference too large to hold is no match either.
        const QColor ink = value == differenceValue_ ? differenceInk(theme, this->palette(), differenceCents.value_or(1))
                                                     : figureInk(theme, this->palette());
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::Text, ink);
        value->setPalette(palette);
    }

    // The button that goes hands its focus to the one that comes, so that the focus stays in the
    // bar (and then goes back to the register when the bar closes) rather than running on to
    // whatever follows in the window.
    QPushButton* going = differenceCents == 0 ? adjust_ : finish_;
    QPushButton* coming = differenceCents == 0 ? finish_ : adjust_;
    const bool handOver = going->hasFocus();
    coming->setVisible(true);
    if (handOver)
        coming->setFocus(Qt::OtherFocusReason);
    going->setVisible(false);
    // The "&" of "& Finish" is text, not the mark of an access key.
    // A difference too large to hold cannot be booked as an adjustment.
    adjust_->setEnabled(differenceCents.has_value());
    adjust_->setText((differenceCents ? ReconcileRules::adjustmentButton(*differenceCents)
                                      : QStringLiteral("Add Adjustment (Too large) & Finish"))
                         .replace(u'&', QStringLiteral("&&")));
    // Finish and the adjustment take turns in one place of one width, so that Stop for Now
    // beside them stays where the pointer left it when the Difference reaches 0 or leaves it.
    endWidth_ = std::max({endWidth_, finish_->sizeHint().width(), adjust_->sizeHint().width()});
    finish_->setMinimumWidth(endWidth_);
    adjust_->setMinimumWidth(endWidth_);
}

void ReconcilePanel::setAll(bool clearedMark)
{
    ReconcileRules::setAllCleared(store_, rows_.read(store_, account_.id, session_.statementISO), clearedMark);
}

bool ReconcilePanel::finish(qint64 adjustmentCents)
{
    // Copies, since the pane may drop the bar with the session before this returns.
    const Account account = account_;
    const ReconcileSession session = session_;
    return ReconcileRules::finish(store_, account, session, adjustmentCents);
}

void ReconcilePanel::askToStop()
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Stop reconciling for now?"),
        QStringLiteral("Stop reconciling for now?"), QMessageBox::NoButton, window());
    box->setInformativeText(
        QStringLiteral("Your check marks are kept. Click Reconcile again to pick up where you left off."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* stop = box->addButton(QStringLiteral("Stop for Now"), QMessageBox::AcceptRole);
    QPushButton* keep = box->addButton(QStringLiteral("Keep Reconciling"), QMessageBox::RejectRole);
    box->setDefaultButton(stop);
    box->setEscapeButton(keep);
    fitTitle(box);
    AppStore* store = &store_;
    connect(box, &QMessageBox::finished, box, [box, stop, store] {
        if (box->clickedButton() == stop) {
            store->pausedReconcile = store->reconcile();
            store->setReconcile(std::nullopt);
        }
    });
    confirmation_ = box;
    box->open();
    // The box takes the keyboard at once, so that Return answers it without a click first.
    box->activateWindow();
    stop->setFocus(Qt::ActiveWindowFocusReason);
}

void ReconcilePanel::openCalculator()
{
    result_->clear();
    result_->hide();
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setObjectName(QStringLiteral("calculatorPopup"));
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(8, 8, 8, 8);
        pad_ = new CalculatorPad(popup_);
        layout->addWidget(pad_);
        connect(
            pad_, &CalculatorPad::expressionChanged, this, [this](const QString& text) { calcExpr_ = text; });
        connect(pad_, &CalculatorPad::done, this, [this](const QString& amount) {
            popup_->hide();
            if (amount.isEmpty())
                return;
            result_->setText(QStringLiteral("Result: ") + amount);
            result_->show();
        });
    }
    pad_->setExpression(calcExpr_);
    popup_->adjustSize();
    const QPoint below = calculator_->mapToGlobal(QPoint(0, calculator_->height() + 4));
    popup_->move(below);
    popup_->show();
    pad_->setFocus();
}

QString ReconcilePanel::figure(const QString& text) const
{
    for (int line = 0; line < lineCount; ++line) {
        if (labels_.at(line)->text() == text)
            return values_.at(line)->text();
    }
    return {};
}

QMessageBox* ReconcilePanel::stopConfirmation() const
{
    return confirmation_;
}

QString ReconcilePanel::label(int line) const
{
    return labels_.value(line) ? labels_.at(line)->text() : QString();
}

QColor ReconcilePanel::ground(const Theme& theme, const QPalette& palette)
{
    return ThemePalettes::mix(
        palette.color(QPalette::Active, QPalette::Window), ThemePaint::accent(theme, palette), accentWash);
}

QColor ReconcilePanel::differenceInk(const Theme& theme, const QPalette& palette, qint64 differenceCents)
{
    const QColor tone = differenceCents == 0 ? ThemePaint::positive(theme) : ThemePaint::negative(theme);
    return ThemePaint::readable(tone, ground(theme, palette));
}

QColor ReconcilePanel::figureInk(const Theme& theme, const QPalette& palette)
{
    return ThemePaint::readable(
        palette.color(QPalette::Active, QPalette::WindowText), ground(theme, palette));
}

void ReconcilePanel::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    help_->setVisible(!compact);
    heading_->setToolTip(compact ? help_->text() : QString());
    layout()->setContentsMargins(compact ? compactMargins : fullMargins);
    const Gaps& gaps = compact ? compactGaps : fullGaps;
    static_cast<QBoxLayout*>(layout())->setSpacing(gaps.column);
    top_->setGap(gaps.top);
    commands_->setGap(gaps.commands);
}

int ReconcilePanel::fullHeight() const
{
    return compact_ ? height() + compactSaving() : height();
}

int ReconcilePanel::compactSaving() const
{
    // What the help takes at the width of the text beside it, with its spacing, and the margins
    // left out. Where the figures stand beside the text and are taller, that is more than the
    // bar grows by, so the bar stays compact a little longer rather than take a row.
    const int help = help_->heightForWidth(help_->parentWidget()->width()) + aboutSpacing;
    const int margins = fullMargins.top() + fullMargins.bottom() - compactMargins.top() - compactMargins.bottom();
    const int inside = width() - fullMargins.left() - fullMargins.right();
    const int gaps = fullGaps.column - compactGaps.column
        + (top_->wrapsAt(inside) ? fullGaps.top - compactGaps.top : 0)
        + (commands_->wrapsAt(inside) ? fullGaps.commands - compactGaps.commands : 0);
    return help + margins + gaps;
}

void ReconcilePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Theme& theme = ThemeStore::shared().effective();
    painter.fillRect(rect().adjusted(0, 2, 0, 0), ground(theme, palette()));
    painter.fillRect(QRect(0, 0, width(), 2), accentOf(this));
}

} // namespace vesmor

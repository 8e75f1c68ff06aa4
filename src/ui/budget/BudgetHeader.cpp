/*
 * Builds the top block of the budget page and turns each choice into a signal. Choosing a month
 * only emits monthChosen(); the block shows another month once setMonth() is called. month_ feeds
 * the arrows and the tick in the month menu, and templates_ feeds the submenus of the tools menu.
 * The month menu is filled again each time it opens, the tools menu only when the templates
 * differ.
 */
#include "budget/BudgetHeader.h"

#include "budget/BudgetPaint.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/GlyphButton.h"
#include "widgets/FlowLayout.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The colour and pixel ratio are fixed in the pixmap when it is drawn, so the icon must be made
// again after a theme change.
QIcon glyphIcon(const QString& name, const QWidget* widget)
{
    return QIcon(
        Glyphs::pixmap(name, widget->palette().color(QPalette::ButtonText), 16, widget->devicePixelRatioF()));
}

} // namespace

BudgetHeader::BudgetHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetHeader"));
    // The controls move below the title on a narrow page rather than off its edge.
    auto* wrap = new WrapRow(12, this);
    auto* titleBlock = new QWidget(this);
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Budget"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(title, TextStyle::largeTitle);
    auto* subtitle = new QLabel(QStringLiteral("Stay on track with your spending goals"), this);
    setTextRole(subtitle, TextRole::secondary);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    wrap->setLeading(titleBlock);
    // Below the title on a narrow page, the controls themselves wrap rather than run off its edge.
    auto* controls = new QWidget(this);
    auto* row = new FlowLayout(12, controls);
    row->setContentsMargins(0, 0, 0, 0);
    wrap->setTrailing(controls);

    monthButton_ = new QToolButton(this);
    monthButton_->setObjectName(QStringLiteral("budgetMonthMenu"));
    monthButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own; a press opens the menu directly.
    monthButton_->setPopupMode(QToolButton::InstantPopup);
    monthMenu_ = new QMenu(monthButton_);
    monthButton_->setMenu(monthMenu_);
    row->addWidget(monthButton_);

    previous_ = new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Previous month"), this);
    next_ = new GlyphButton(QStringLiteral("chevron.right"), QStringLiteral("Next month"), this);
    row->addWidget(previous_);
    row->addWidget(next_);

    thisMonth_ = new QPushButton(QStringLiteral("This Month"), this);
    row->addWidget(thisMonth_);

    add_ = new QPushButton(QStringLiteral("Add Budget Category"), this);
    add_->setObjectName(QStringLiteral("budgetAddCategory"));
    setProminent(add_);
    row->addWidget(add_);

    tools_ = new QToolButton(this);
    tools_->setObjectName(QStringLiteral("budgetTools"));
    tools_->setText(QStringLiteral("Budget Tools"));
    tools_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools_->setPopupMode(QToolButton::InstantPopup);
    toolsMenu_ = new QMenu(tools_);
    tools_->setMenu(toolsMenu_);
    row->addWidget(tools_);

    // The arrows step from month_ as it is at the click. With March shown this emits February, and
    // month_ stays at March until setMonth() is called.
    connect(previous_, &QToolButton::clicked, this, [this] { Q_EMIT monthChosen(month_.previous()); });
    connect(next_, &QToolButton::clicked, this, [this] { Q_EMIT monthChosen(month_.next()); });
    // Today's month is read at the click, so it is right even if the page was opened in an earlier
    // month.
    connect(thisMonth_, &QPushButton::clicked, this, [this] { Q_EMIT monthChosen(BudgetMonth::current()); });
    connect(add_, &QPushButton::clicked, this, &BudgetHeader::addRequested);
    // Today's month can change while the page is open; the menu is built when it opens.
    connect(monthMenu_, &QMenu::aboutToShow, this, &BudgetHeader::fillMonthMenu);
    // Redraws the icons that carry theme colours. The same three calls follow below for the first
    // drawing, so an icon added in one place is needed in the other.
    onThemeRestyle(this, [this](const Theme&) {
        monthButton_->setIcon(glyphIcon(QStringLiteral("calendar"), monthButton_));
        tools_->setIcon(glyphIcon(QStringLiteral("ellipsis.circle"), tools_));
        add_->setIcon(plateIcon(add_, QStringLiteral("plus"), 14));
    });
    monthButton_->setIcon(glyphIcon(QStringLiteral("calendar"), monthButton_));
    tools_->setIcon(glyphIcon(QStringLiteral("ellipsis.circle"), tools_));
    add_->setIcon(plateIcon(add_, QStringLiteral("plus"), 14));
    // Sets the button's text, its accessible name and the state of "This Month" from the initial
    // value of month_.
    setMonth(month_);
    fillMonthMenu();
    fillToolsMenu();
}

// The range is counted from today's month, not from the month shown: in June 2024 it runs from
// June 2023 to December 2024.
QList<BudgetMonth> BudgetHeader::menuMonths()
{
    QList<BudgetMonth> months;
    const BudgetMonth today = BudgetMonth::current();
    for (int offset = -12; offset <= 6; ++offset)
        months.append(today.plus(offset));
    return months;
}

// Takes any month, also one outside the menu's range. "This Month" is enabled only when the month
// shown is not today's.
void BudgetHeader::setMonth(const BudgetMonth& month)
{
    month_ = month;
    const QString title = month.title();
    monthButton_->setText(title);
    monthButton_->setAccessibleName(QStringLiteral("Month: ") + title);
    thisMonth_->setEnabled(month != BudgetMonth::current());
}

void BudgetHeader::setTemplates(const QList<BudgetTemplate>& templates)
{
    // An equal list leaves the menu and its actions untouched.
    if (templates == templates_)
        return;
    templates_ = templates;
    fillToolsMenu();
}

void BudgetHeader::fillMonthMenu()
{
    // The menu owns the actions it made itself, so clearing it deletes them along with their
    // connections.
    monthMenu_->clear();
    for (const BudgetMonth& month : menuMonths()) {
        QAction* action = monthMenu_->addAction(month.title());
        action->setCheckable(true);
        // No entry is ticked if the month shown lies outside the range of menuMonths().
        action->setChecked(month == month_);
        connect(action, &QAction::triggered, this, [this, month] { Q_EMIT monthChosen(month); });
    }
}

// Rebuilds the whole menu from templates_. The first two actions are there in any case; the
// template submenus follow only if there are templates.
void BudgetHeader::fillToolsMenu()
{
    toolsMenu_->clear();
    connect(toolsMenu_->addAction(QStringLiteral("Copy Last Month's Budget")), &QAction::triggered, this,
        &BudgetHeader::copyLastMonthRequested);
    toolsMenu_->addSeparator();
    connect(toolsMenu_->addAction(QStringLiteral("Save This Month as Template…")), &QAction::triggered, this,
        &BudgetHeader::saveTemplateRequested);
    if (templates_.isEmpty())
        return;
    // Makes one submenu with an entry for each template. onChoose is the only thing that differs
    // between the three submenus.
    const auto submenu = [this](const QString& title, auto onChoose) {
        QMenu* menu = toolsMenu_->addMenu(title);
        for (const BudgetTemplate& budgetTemplate : templates_) {
            // Plain text: a name with "&" must not turn into a shortcut.
            QString name = budgetTemplate.name;
            // The replacement works on a copy, so the template keeps its real name: "Food & Home"
            // becomes "Food && Home" in the action and is displayed with one "&".
            QAction* action = menu->addAction(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
            // The template is captured by value, so the action does not depend on templates_,
            // which setTemplates() may replace.
            connect(
                action, &QAction::triggered, this, [onChoose, budgetTemplate] { onChoose(budgetTemplate); });
        }
    };
    // The flag in the signal is thisMonthOnly: true here, and false in the next submenu, which
    // also covers the months that follow.
    submenu(QStringLiteral("Apply Template to This Month Only"),
        [this](const BudgetTemplate& t) { Q_EMIT applyTemplateRequested(t, true); });
    submenu(QStringLiteral("Apply Template From This Month On"),
        [this](const BudgetTemplate& t) { Q_EMIT applyTemplateRequested(t, false); });
    // Deleting sends just the id, while applying sends the whole template.
    submenu(QStringLiteral("Delete Template"),
        [this](const BudgetTemplate& t) { Q_EMIT deleteTemplateRequested(t.id); });
}

} // namespace vesmor

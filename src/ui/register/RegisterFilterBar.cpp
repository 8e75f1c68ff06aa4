#include "register/RegisterFilterBar.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/DateFilterMenu.h"
#include "widgets/FlowLayout.h"
#include "widgets/Glyphs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace vesmor {

namespace {

template<class Values, class Raw>
QComboBox* picker(const QString& title, int width, const Values& values, Raw raw, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setAccessibleName(title);
    box->setToolTip(title);
    box->setFixedWidth(width);
    for (const auto& value : values)
        box->addItem(raw(value), int(value));
    return box;
}

} // namespace

RegisterFilterBar::RegisterFilterBar(bool allAccounts, const RegisterFilters& filters, QWidget* parent)
    : QWidget(parent)
    , allAccounts_(allAccounts)
    , filters_(filters)
    , dateMenu_(new DateFilterMenu(this))
    , type_(picker(
          QStringLiteral("Transaction type"), 130, TxnTypeFilters::all(), TxnTypeFilters::rawValue, this))
    , status_(
          picker(QStringLiteral("Cleared status"), 130, StatusFilters::all(), StatusFilters::rawValue, this))
    , clear_(new QPushButton(QStringLiteral("Clear Filters"), this))
    , count_(new QLabel(this))
{
    setObjectName(QStringLiteral("registerFilterBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    // On a narrow pane the pickers wrap to a second line rather than squeeze into each other.
    auto* pickers = new QWidget(this);
    pickers_ = pickers;
    pickers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* flow = new FlowLayout(10, pickers);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(dateMenu_);
    flow->addWidget(type_);
    flow->addWidget(status_);
    if (allAccounts_) {
        scope_ = picker(
            QStringLiteral("Accounts included"), 190, ScopeChoices::all(), ScopeChoices::rawValue, this);
        flow->addWidget(scope_);
    }
    clear_->setObjectName(QStringLiteral("clearFilters"));
    clear_->setFlat(true);
    flow->addWidget(clear_);
    row->addWidget(pickers, 1);
    count_->setObjectName(QStringLiteral("registerCount"));
    setTextRole(count_, TextRole::secondary);
    // Level with the first line of pickers, however many lines they take.
    count_->setMinimumHeight(type_->sizeHint().height());
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_, 0, Qt::AlignTop);

    connect(dateMenu_, &DateFilterMenu::changed, this, [this] {
        filters_.dateOption = dateMenu_->option();
        filters_.customFrom = dateMenu_->from();
        filters_.customTo = dateMenu_->to();
        changed();
    });
    connect(type_, &QComboBox::activated, this, [this](int index) {
        filters_.type = TxnTypeFilter(type_->itemData(index).toInt());
        changed();
    });
    connect(status_, &QComboBox::activated, this, [this](int index) {
        filters_.status = StatusFilter(status_->itemData(index).toInt());
        changed();
    });
    if (scope_) {
        connect(scope_, &QComboBox::activated, this, [this](int index) {
            filters_.scope = ScopeChoice(scope_->itemData(index).toInt());
            changed();
        });
    }
    connect(clear_, &QPushButton::clicked, this, [this] {
        filters_.clear();
        changed();
    });
    const auto paintClearIcon = [this](const Theme& theme) {
        clear_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("xmark.circle.fill"),
            ThemePaint::secondaryText(theme, palette()), 14, devicePixelRatioF())));
    };
    onThemeRestyle(this, paintClearIcon);
    paintClearIcon(ThemeStore::shared().effective());
    showFilters();
}

void RegisterFilterBar::setCountText(const QString& text, const QString& shorter)
{
    countText_ = text;
    shorterCount_ = shorter;
    fitCount();
}

void RegisterFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitCount();
}

// The count takes the room the pickers leave on their line. A selection lengthens it: rather than
// push a picker onto a second line, and the list down by a row at every click, it then shows the
// number of items alone (whole in its tooltip; the footer gives the selection's count and total
// whole), never a figure cut short. Where the pickers wrap anyway, it reads whole.
void RegisterFilterBar::fitCount()
{
    const QFontMetrics metrics(count_->font());
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - layout()->spacing() - pickers_->sizeHint().width();
    const bool shortened = !shorterCount_.isEmpty() && metrics.horizontalAdvance(countText_) > room
        && metrics.horizontalAdvance(shorterCount_) <= room;
    count_->setText(shortened ? shorterCount_ : countText_);
    count_->setToolTip(shortened ? countText_ : QString());
}

void RegisterFilterBar::changed()
{
    showFilters();
    Q_EMIT filtersChanged();
}

void RegisterFilterBar::showFilters()
{
    dateMenu_->setValues(filters_.dateOption, filters_.customFrom, filters_.customTo);
    type_->setCurrentIndex(type_->findData(int(filters_.type)));
    status_->setCurrentIndex(status_->findData(int(filters_.status)));
    if (scope_)
        scope_->setCurrentIndex(scope_->findData(int(filters_.scope)));
    clear_->setVisible(filters_.active(allAccounts_));
    fitCount();
}

} // namespace vesmor

/*
 * Builds the page once in the constructor and afterwards only refreshes it. refresh hands the
 * store's checks to the model, shows either the empty message or the summary, note and table, and
 * words the summary from the model's count. It runs at the end of construction, when the store
 * reports changed checks and when the theme changes.
 */
#include "import/ImportCheckView.h"

#include "import/ImportCheckModel.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

ImportCheckView::ImportCheckView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , model_(new ImportCheckModel(this))
{
    setObjectName(QStringLiteral("importCheckView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("Import Check"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);

    empty_ = new QLabel(QStringLiteral("Nothing imported yet."), this);
    setTextRole(empty_, TextRole::secondary);
    column->addWidget(empty_);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("importCheckSummary"));
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    note_ = new QLabel(
        QStringLiteral("Balances count transactions dated through today. Bills dated in the future are "
                       "listed separately and are not part of the current balance, as in Quicken. "
                       "Brokerage accounts are balance-only in the export."),
        this);
    note_->setWordWrap(true);
    setTextStyle(note_, TextStyle::caption);
    setTextRole(note_, TextRole::secondary);
    column->addWidget(note_);

    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(false);
    QHeaderView* header = table_->horizontalHeader();
    header->setHighlightSections(false);
    // The mark column is held at 24 pixels, room for its 16-pixel glyph, the account takes the
    // spare width, and sections 2 to 5 fit their contents. The loop follows the model's enum, so a
    // column added just before columnCount_ is sized too.
    header->setSectionResizeMode(ImportCheckModel::mark, QHeaderView::Fixed);
    header->resizeSection(ImportCheckModel::mark, 24);
    header->setSectionResizeMode(ImportCheckModel::account, QHeaderView::Stretch);
    for (int section = ImportCheckModel::quicken; section < ImportCheckModel::columnCount_; ++section)
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    column->addWidget(table_, 1);
    // With no rows the table is hidden and this spacer takes the free height, which keeps the
    // message at the top. While the table shows, its stretch factor of 1 wins over the spacer's 0.
    column->addStretch();

    connect(&store_, &AppStore::importChecksChanged, this, &ImportCheckView::refresh);
    // The marks and colours come from the theme; a new theme draws them anew.
    onThemeRestyle(this, [this](const Theme&) { refresh(); });
    refresh();
}

void ImportCheckView::refresh()
{
    const QList<ImportCheckRow>& rows = store_.importChecks();
    // The model must be filled before matching is called below, because that counts the rows the
    // model holds.
    model_->setRows(rows);
    const bool any = !rows.isEmpty();
    empty_->setVisible(!any);
    summary_->setVisible(any);
    note_->setVisible(any);
    table_->setVisible(any);
    if (!any)
        return;
    const int total = int(rows.size());
    const int matching = model_->matching();
    summary_->setText(QStringLiteral("%1 of %2 accounts match the balance Quicken recorded in the export.")
                          .arg(matching)
                          .arg(total));
    // The total is at least 1 here, as an empty list has already returned. 4 of 4 is shown as
    // positive, 3 of 4 as a warning.
    setTextRole(summary_, matching == total ? TextRole::positive : TextRole::warning);
}

} // namespace vesmor

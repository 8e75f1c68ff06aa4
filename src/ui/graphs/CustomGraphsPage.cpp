/*
 * Switches one widget between the list of saved graphs and a single open graph, both held in a
 * stacked widget. A chosen row, the new-graph button or the row menu leads to openGraph, whose
 * view reports changes, save requests and the way back through signals. Saving and deleting both
 * load the stored list, change it, write it and then call reloadSaved, which refreshes the cached
 * list, the rows and the open view's saved state. The open graph and its view are set together and
 * cleared together.
 */
#include "graphs/CustomGraphsPage.h"

#include "graphs/CustomGraphTexts.h"
#include "graphs/CustomGraphView.h"
#include "reports/ReportRows.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/Glyphs.h"
#include "widgets/LayoutParts.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

CustomGraphsPage::CustomGraphsPage(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("customGraphsPage"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    faces_ = new QStackedWidget(this);
    faces_->addWidget(home());
    stack->addWidget(faces_);
    // Uses the heading and the row list that home() creates, so it has to come after that call.
    reloadSaved();
}

QWidget* CustomGraphsPage::home()
{
    const ColumnPage page = columnPage(this, QStringLiteral("customGraphsHome"), QStringLiteral("Custom Graphs"));
    home_ = page.scroll;
    QWidget* column = page.column;
    QVBoxLayout* list = page.list;
    list->addSpacing(4);

    auto* explanation = new QLabel(QStringLiteral("Pick the accounts, categories, tags and payees you want, "
                                                  "and save the graph to open it again."),
        column);
    explanation->setWordWrap(true);
    setTextStyle(explanation, TextStyle::callout);
    setTextRole(explanation, TextRole::secondary);
    list->addWidget(explanation);
    list->addSpacing(12);

    new_ = new QPushButton(QStringLiteral("New Custom Graph"), column);
    new_->setObjectName(QStringLiteral("newCustomGraph"));
    setProminent(new_);
    connect(new_, &QPushButton::clicked, this, &CustomGraphsPage::newGraph);
    list->addWidget(new_, 0, Qt::AlignLeft);
    list->addSpacing(14);

    savedHeading_ = new QLabel(QStringLiteral("Saved Graphs"), column);
    savedHeading_->setObjectName(QStringLiteral("savedGraphsHeading"));
    setTextStyle(savedHeading_, TextStyle::headline);
    savedHeading_->setContentsMargins(0, 0, 0, 6);
    list->addWidget(savedHeading_);

    savedList_ = new ReportRowList(column);
    savedList_->setObjectName(QStringLiteral("savedGraphs"));
    savedList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The rows are built from saved_ in the same order, so a row number is also an index into it;
    // a number outside the list is ignored.
    connect(savedList_, &ReportRowList::rowChosen, this, [this](int row) {
        if (row >= 0 && row < saved_.size())
            openGraph(saved_.at(row));
    });
    connect(savedList_, &QWidget::customContextMenuRequested, this, &CustomGraphsPage::savedMenu);
    list->addWidget(savedList_);
    list->addStretch(1);

    // The icon is a pixmap painted in the button's text colour of the moment, so it is painted
    // once here and again after a theme restyle.
    const auto restyle = [this] {
        new_->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("plus.circle"),
            new_->palette().color(QPalette::ButtonText), 14, devicePixelRatioF())));
    };
    onThemeRestyle(home_, [restyle](const Theme&) { restyle(); });
    restyle();
    return home_;
}

// Reloads the rows when the list comes into view. With a graph open the list is hidden, and
// backToList reloads it on the way out.
void CustomGraphsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!view_)
        reloadSaved();
}

bool CustomGraphsPage::isSaved(const CustomGraph& graph) const
{
    return std::any_of(saved_.cbegin(), saved_.cend(),
        [&graph](const CustomGraph& stored) { return stored.id == graph.id; });
}

void CustomGraphsPage::reloadSaved()
{
    saved_ = CustomGraphStore::load();
    QList<ReportRowItem> rows;
    for (const CustomGraph& graph : std::as_const(saved_))
        rows.append({graph.config.title, CustomGraphs::rowText(graph), QStringLiteral("chart.bar.xaxis")});
    savedList_->rowModel()->setRows(rows);
    savedList_->setVisible(!saved_.isEmpty());
    savedHeading_->setVisible(!saved_.isEmpty());
    // A save or a delete may have changed whether the open graph is stored, so its view is told
    // again. The match is by id, so a renamed graph still counts as saved.
    if (view_ && current_)
        view_->setSaved(isSaved(*current_));
}

void CustomGraphsPage::newGraph()
{
    openGraph(CustomGraph::create());
}

// Does not replace an open graph: a second call has no effect until backToList has run.
void CustomGraphsPage::openGraph(const CustomGraph& graph)
{
    if (view_)
        return;
    current_ = graph;
    view_ = new CustomGraphView(store_, graph, isSaved(graph), faces_);
    connect(view_, &CustomGraphView::graphChanged, this,
        [this](const CustomGraph& changed) { current_ = changed; });
    connect(view_, &CustomGraphView::saveRequested, this, &CustomGraphsPage::persist);
    connect(view_, &CustomGraphView::backRequested, this, &CustomGraphsPage::backToList);
    faces_->addWidget(view_);
    faces_->setCurrentWidget(view_);
}

void CustomGraphsPage::backToList()
{
    if (!view_)
        return;
    // The members are cleared first, so reloadSaved below finds no open view. Deletion is deferred
    // because this can run inside the view's own backRequested signal, and removeWidget only takes
    // the view out of the stack without deleting it.
    CustomGraphView* leaving = view_;
    view_ = nullptr;
    current_.reset();
    faces_->setCurrentWidget(home_);
    faces_->removeWidget(leaving);
    leaving->deleteLater();
    reloadSaved();
}

// Works on a fresh load rather than on saved_. With ids a, b and c stored, saving b keeps it
// second, while saving d puts it fourth.
void CustomGraphsPage::persist(const CustomGraph& graph)
{
    QList<CustomGraph> graphs = CustomGraphStore::load();
    const auto stored = std::find_if(
        graphs.begin(), graphs.end(), [&graph](const CustomGraph& each) { return each.id == graph.id; });
    if (stored != graphs.end())
        *stored = graph;
    else
        graphs.append(graph);
    CustomGraphStore::write(graphs);
    reloadSaved();
}

void CustomGraphsPage::deleteSaved(const QString& id)
{
    QList<CustomGraph> graphs = CustomGraphStore::load();
    graphs.removeIf([&id](const CustomGraph& graph) { return graph.id == id; });
    CustomGraphStore::write(graphs);
    reloadSaved();
}

void CustomGraphsPage::savedMenu(const QPoint& at)
{
    const int row = savedList_->indexAt(at).row();
    // A click below the last row gives an invalid index, whose row is -1, and opens no menu.
    if (row < 0 || row >= saved_.size())
        return;
    // A copy, because popup() returns at once and saved_ may be reloaded before an action runs.
    const CustomGraph graph = saved_.at(row);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open"), this, [this, graph] { openGraph(graph); });
    menu->addAction(QStringLiteral("Delete\u2026"), this, [this, graph] { confirmDelete(graph); });
    menu->popup(savedList_->viewport()->mapToGlobal(at));
}

QMessageBox* CustomGraphsPage::deleteConfirmation() const
{
    return confirmation_;
}

void CustomGraphsPage::confirmDelete(const CustomGraph& graph)
{
    const QString id = graph.id;
    confirmation_ = confirmDestructive(this,
        QStringLiteral("Delete the saved graph \u201c") + graph.config.title + QStringLiteral("\u201d?"),
        QString(), QStringLiteral("Delete"), [this, id] { deleteSaved(id); });
}

} // namespace vesmor

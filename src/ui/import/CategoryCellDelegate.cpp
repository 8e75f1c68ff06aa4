/*
 * Lends a table cell a category chooser and ends each edit a single time. The view calls
 * createEditor and fills the chooser through setEditorData; a pick then emits commitData, on which
 * the view calls setModelData, followed by closeEditor. A panel closed without a pick emits
 * closeEditor alone, so the model is not written.
 */
#include "import/CategoryCellDelegate.h"

#include "widgets/CategoryChooser.h"

#include <QTimer>

namespace vesmor {

CategoryCellDelegate::CategoryCellDelegate(std::function<QStringList()> choices, QObject* parent)
    : QStyledItemDelegate(parent)
    , choices_(std::move(choices))
{
}

QWidget* CategoryCellDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* chooser = new CategoryChooser(parent);
    chooser->setChoices(choices_());
    chooser->setPlaceholder(QStringLiteral("(none)"));
    chooser->setAllowNone(true);
    chooser->setAllowNew(true);
    auto* self = const_cast<CategoryCellDelegate*>(this);
    // The edit ends once, by a choice or by the panel closing otherwise.
    const auto finish = [self, chooser](bool commit) {
        // The flag sits on the chooser because finish is copied into several lambdas that must
        // share it. It is set before the signals, so a close following a pick returns here.
        if (chooser->property("finished").toBool())
            return;
        chooser->setProperty("finished", true);
        if (commit)
            Q_EMIT self->commitData(chooser);
        Q_EMIT self->closeEditor(chooser, QAbstractItemDelegate::NoHint);
    };
    connect(chooser, &CategoryChooser::picked, self, [finish] { finish(true); });
    connect(chooser, &CategoryChooser::panelClosed, self, [chooser, finish] {
        // Waiting for the event loop lets a pick be handled before its panel's closing counts as a
        // cancel.
        QTimer::singleShot(0, chooser, [chooser, finish] {
            if (!chooser->isPanelOpen())
                finish(false);
        });
    });
    // An edit begun by a letter has opened the panel with it by now; any other opens it empty.
    QTimer::singleShot(0, chooser, [chooser] {
        if (!chooser->isPanelOpen())
            chooser->openPanel(QString());
    });
    return chooser;
}

void CategoryCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<CategoryChooser*>(editor)->setSelection(index.data(Qt::EditRole).toString());
}

void CategoryCellDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<CategoryChooser*>(editor)->selection(), Qt::EditRole);
}

} // namespace vesmor

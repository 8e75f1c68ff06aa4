#pragma once

#include "categories/CategoryManagement.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vesmor {

// What the category manager derives from the listed rows: which rows it shows, which parents a
// category may move under, where the transactions of a deleted branch may go.
namespace CategoryListing {

// The categories that have at least one subcategory among `rows`.
QSet<QString> parentNames(const QList<CategoryRow>& rows);

// Whether `name` is `ancestor` itself or lies below it (letter case matters).
bool isWithin(const QString& name, const QString& ancestor);

// The rows the list shows. A filter (trimmed, any letter case) shows every row whose full name
// contains it, collapsed branches included; without one, the rows below a collapsed category
// are hidden while the collapsed category itself stays.
QList<CategoryRow> shown(
    const QList<CategoryRow>& rows, const QString& filter, const QSet<QString>& collapsed);

// The parents `name` can move under: every row but the category, its subtree and its present
// parent, in list order.
QStringList moveTargets(const QList<CategoryRow>& rows, const QString& name);

// The categories that survive deleting `name` with its subtree, in list order.
QStringList survivors(const QList<CategoryRow>& rows, const QString& name);

// The name a category dropped under `target` takes: the target, ":" and the dropped name's last
// non-empty level.
QString nameAfterMove(const QString& target, const QString& dropped);

// Whether a dropped text names one of the rows, the only drops the manager acts on.
bool namesRow(const QList<CategoryRow>& rows, const QString& dropped);

// The delete dialog's explanation for a branch that `uses` transactions and split lines file
// under.
QString deleteExplanation(int uses);

} // namespace CategoryListing

} // namespace vesmor

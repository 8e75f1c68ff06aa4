#pragma once

#include <QString>
#include <QStringList>

namespace vesmor::FoldedRest {

// The name of the slice or series that gathers the smaller ones: "Other", unless one kept apart
// (a category or account really called "Other") has that name already, so the two never merge
// or read alike: then "Other categories", "Other accounts" (`noun`), numbered if need be.
QString name(const QStringList& kept, const QString& noun);

} // namespace vesmor::FoldedRest

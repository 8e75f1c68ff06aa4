#pragma once

#include "categories/TagManagement.h"

#include <QList>
#include <QString>

namespace vesmor {

// What the tag manager derives from the listed tags.
namespace TagListing {

// The tags whose name contains the filter (trimmed, any letter case); all of them without one.
QList<TagRow> shown(const QList<TagRow>& rows, const QString& filter);

// The note the list shows when it shows no tag.
QString emptyMessage(const QList<TagRow>& rows);

// "1 use", "3 uses", "0 uses".
QString usesText(int uses);

// The delete confirmation's explanation.
QString deleteExplanation(int uses);

// What a rename sends to the store: commas become blanks; nothing when no name is left, which
// takes the tag off every row as a delete does.
std::optional<QString> renameReplacement(const QString& typed);

} // namespace TagListing

} // namespace vesmor

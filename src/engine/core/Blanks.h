#pragma once

#include <QChar>
#include <QString>

// Names typed by the user (categories, tags, accounts, payees) lose the blanks around them,
// but a line break is never a blank: it stays in the text so that nothing typed is lost unseen.
namespace vesmor::Blanks {

// A space character of any kind, or a tab.
bool isBlank(QChar c);

// The text without blanks at either end.
QString trimmed(const QString& text);

} // namespace vesmor::Blanks

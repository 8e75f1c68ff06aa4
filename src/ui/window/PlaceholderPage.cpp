/*
 * Lays out a title at the top of an otherwise empty page.
 */
#include "window/PlaceholderPage.h"

#include "widgets/Typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("pageTitle"));
    // Plain text keeps a title that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::title2);
    column->addWidget(label);
    // Takes up the remaining height so the title stays at the top.
    column->addStretch();
}

} // namespace vesmor

/*
 * Lays out the settings window as a column of panes, with a placeholder text standing in until the
 * first pane is added.
 */
#include "app/SettingsWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

SettingsWindow::SettingsWindow(AppStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , store_(store)
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    panes_ = new QVBoxLayout;
    panes_->setSpacing(16);
    column->addLayout(panes_);
    column->addStretch();
    auto* placeholder = new QLabel(QStringLiteral("There are no settings to change yet."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder_ = placeholder;
    panes_->addWidget(placeholder_);
    resize(560, 420);
}

// Panes appear in the order they are added, and the window owns them from then on. Clearing the
// pointer keeps a second call from deleting the placeholder again.
void SettingsWindow::addPane(QWidget* pane)
{
    if (placeholder_) {
        delete placeholder_;
        placeholder_ = nullptr;
    }
    pane->setParent(this);
    panes_->addWidget(pane);
}

} // namespace vesmor

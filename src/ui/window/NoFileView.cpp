#include "window/NoFileView.h"

#include "store/AppStore.h"
#include "store/DataFiles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

NoFileView::NoFileView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* title = new QLabel(QStringLiteral("No file is open"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* newFile = new QPushButton(QStringLiteral("New File…"), this);
    auto* openFile = new QPushButton(QStringLiteral("Open File…"), this);
    connect(newFile, &QPushButton::clicked, this, [this] { newDataFile(store_); });
    connect(openFile, &QPushButton::clicked, this, [this] { openDataFile(store_); });
    layout->addWidget(newFile, 0, Qt::AlignCenter);
    layout->addWidget(openFile, 0, Qt::AlignCenter);
    layout->addStretch();
}

} // namespace vesmor

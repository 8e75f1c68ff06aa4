#include "import/BankFileProgressView.h"

#include "import/BankFileWork.h"
#include "import/BankImportStart.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

BankFileProgressView::BankFileProgressView(
    AppStore& store, std::shared_ptr<BankFileWork> opening, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , opening_(std::move(opening))
{
    setObjectName(QStringLiteral("bankFileProgress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    const QString name = opening_ ? opening_->fileName() : QString();
    const bool writing = opening_ && opening_->step() == BankFileWork::Step::writing;
    auto* title = new QLabel(
        (writing ? QStringLiteral("Importing “") : QStringLiteral("Opening “")) + name + QStringLiteral("”"), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(title, TextStyle::headline);
    column->addWidget(title);

    auto* detail = new QLabel(writing
            ? QStringLiteral("Writing its transactions into your accounts. Cancel leaves your accounts as they "
                             "were and the review open.")
            : QStringLiteral("Reading its transactions and comparing them with the ones you have entered."),
        this);
    detail->setWordWrap(true);
    setTextStyle(detail, TextStyle::callout);
    setTextRole(detail, TextRole::secondary);
    column->addWidget(detail);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("bankFileProgressBar"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(title->text());
    bar_->setValue(opening_ ? opening_->permille() : 0);
    column->addWidget(bar_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setDefault(true);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    setFixedWidth(420);

    if (opening_)
        connect(opening_.get(), &BankFileWork::progressChanged, bar_, &QProgressBar::setValue);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelBankFileWork(store_); });
    setFocusProxy(cancel_);
}

} // namespace vesmor

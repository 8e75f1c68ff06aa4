/*
 * Shows one running piece of bank file work as a title, a sentence of detail, a progress bar and a
 * Cancel button. The texts and the kind of bar are chosen once, in the constructor, from the step
 * the work is in at that time; afterwards only the bar moves, driven by the work's
 * progressChanged. The view shares ownership of the work, so the work lives at least as long as
 * the view. Cancel goes through the store rather than to the work itself.
 */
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

namespace {

// Reading has three titles: one for a first reading and one each for a reading repeated after the
// user chose another account or other columns.
QString titleOf(const BankFileWork& work)
{
    const QString quoted = QStringLiteral("“") + work.fileName() + QStringLiteral("”");
    switch (work.step()) {
    case BankFileWork::Step::reading:
        if (work.again() == BankFileWork::Again::account)
            return QStringLiteral("Reviewing ") + quoted + QStringLiteral(" for the account you chose");
        if (work.again() == BankFileWork::Again::columns)
            return QStringLiteral("Reviewing ") + quoted + QStringLiteral(" with the columns you chose");
        return QStringLiteral("Opening ") + quoted;
    case BankFileWork::Step::writing:
        return QStringLiteral("Importing ") + quoted;
    case BankFileWork::Step::undoing:
        return QStringLiteral("Undoing the import of ") + quoted;
    }
    // Reached only for a step that none of the cases names; the title is then the quoted file name
    // alone.
    return quoted;
}

// Says what Cancel leaves behind, which differs by step. A first reading has no such sentence,
// having no earlier choice to go back to. A new step needs a case here and in titleOf, or its
// detail stays empty.
QString detailOf(const BankFileWork& work)
{
    switch (work.step()) {
    case BankFileWork::Step::reading:
        if (work.again() == BankFileWork::Again::account)
            return QStringLiteral(
                "Comparing its transactions with the ones in that account. Cancel keeps the account chosen "
                "before.");
        if (work.again() == BankFileWork::Again::columns)
            return QStringLiteral(
                "Reading its transactions again and comparing them with the ones you have entered. Cancel "
                "keeps the columns chosen before.");
        return QStringLiteral("Reading its transactions and comparing them with the ones you have entered.");
    case BankFileWork::Step::writing:
        return QStringLiteral(
            "Writing its transactions into your accounts. Cancel leaves your accounts as they were and the "
            "review open.");
    case BankFileWork::Step::undoing:
        return QStringLiteral("Removing the transactions it brought in. Cancel leaves them in your accounts.");
    }
    return {};
}

} // namespace

BankFileProgressView::BankFileProgressView(
    AppStore& store, std::shared_ptr<BankFileWork> work, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , work_(std::move(work))
{
    setObjectName(QStringLiteral("bankFileProgress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    // A null work is accepted: it counts as reading, with empty texts and a bar at 0.
    const BankFileWork::Step step = work_ ? work_->step() : BankFileWork::Step::reading;
    auto* title = new QLabel(work_ ? titleOf(*work_) : QString(), this);
    // The title carries the file's name, which must appear as it is and not be taken for markup.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(title, TextStyle::headline);
    column->addWidget(title);

    auto* detail = new QLabel(work_ ? detailOf(*work_) : QString(), this);
    detail->setWordWrap(true);
    setTextStyle(detail, TextStyle::callout);
    setTextRole(detail, TextRole::secondary);
    column->addWidget(detail);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("bankFileProgressBar"));
    // Taking an import back is one statement, with nothing to count on the way.
    bar_->setRange(0, step == BankFileWork::Step::undoing ? 0 : 1000);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(title->text());
    // The work may have come some way before the view was made, and the signal tells only of later
    // progress.
    bar_->setValue(work_ ? work_->permille() : 0);
    column->addWidget(bar_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setDefault(true);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    setFixedWidth(420);

    // The bar is the receiver, so Qt drops the connection when the bar is deleted, even if the
    // work lives on.
    if (work_)
        connect(work_.get(), &BankFileWork::progressChanged, bar_, &QProgressBar::setValue);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelBankFileWork(store_); });
    // Focus given to the view goes to Cancel, so the keyboard can stop the work at once.
    setFocusProxy(cancel_);
}

} // namespace vesmor

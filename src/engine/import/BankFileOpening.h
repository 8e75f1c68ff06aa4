#pragma once

#include "import/BankReview.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace vesmor {

// A bank file being read and reviewed beside the window: a worker thread reads, parses and
// classifies it on a connection of its own to the book, while the window shows how far it has
// come and may stop it. The store publishes it while it runs (AppStore::bankFileOpening).
class BankFileOpening : public QObject {
    Q_OBJECT
public:
    // What the work ended with: the review, or the text of why there is none; neither when it
    // was stopped.
    struct Outcome {
        std::optional<BankReview> review;
        QString error;
    };

    // Starts reading the bank file at `path` into a review against the book at `databasePath`,
    // which the worker only reads. Once the work has ended, `ended` runs with the opening's id on
    // the thread of `receiver`, which must outlive the opening (its owner, the store); it runs
    // even when the opening has been destroyed meanwhile.
    BankFileOpening(const QString& path, const QString& databasePath, BankReviewContext context,
        QObject* receiver, std::function<void(const QUuid& id)> ended);
    // Stops the work and waits for its thread, so that nothing of it outlives the opening.
    ~BankFileOpening() override;

    BankFileOpening(const BankFileOpening&) = delete;
    BankFileOpening& operator=(const BankFileOpening&) = delete;

    const QUuid& id() const { return id_; }
    const QString& fileName() const { return fileName_; }
    // Thousandths of the work done.
    int permille() const;
    // Asks the work to stop: it ends soon after, with no review and nothing to say.
    void stop();
    bool isStopping() const;
    // What the work ended with, once `ended` has run; taken once.
    Outcome takeOutcome();

Q_SIGNALS:
    // Checked a few times a second while the work runs.
    void progressChanged(int permille);

private:
    struct Shared;

    QUuid id_ = QUuid::createUuid();
    QString fileName_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThread> worker_;
    QTimer poll_;
    int shown_ = 0;
};

} // namespace vesmor

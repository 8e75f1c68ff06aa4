#pragma once

#include <QString>
#include <QUuid>

namespace vesmor {

// The reconciliation the user is working through in one account's register.
struct ReconcileSession {
    qint64 accountID = 0;
    QString statementISO;
    qint64 endingCents = 0;
    bool operator==(const ReconcileSession&) const = default;
};

// A one-shot request to open an account register at one transaction; a new token is a new request.
struct HighlightRequest {
    qint64 accountID = 0;
    qint64 txnID = 0;
    QUuid token = QUuid::createUuid();
    bool operator==(const HighlightRequest&) const = default;
};

// Where to go back to after following an insight into a register.
struct InsightsReturn {
    qint64 accountID = 0;
    QString insightID;
    bool operator==(const InsightsReturn&) const = default;
};

} // namespace vesmor

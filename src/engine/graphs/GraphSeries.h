#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// One sample of a balance line.
struct GraphPoint {
    QDate date;
    qint64 cents = 0;

    bool operator==(const GraphPoint&) const = default;
};

// One line of the balance graph; its name is its label and identity. Points ascend by date.
struct GraphSeries {
    QString name;
    QList<GraphPoint> points;
    // The line's last days were left out, their balance past what amounts hold: the last point
    // is then no balance of today.
    bool endsTooLarge = false;

    // The last point's balance, 0 without points; nothing when the line ends too large.
    std::optional<qint64> now() const;
    // Last point less first point; 0 without points, nothing when that is past what amounts hold
    // or the line ends too large.
    std::optional<qint64> change() const;
    // The change against the size of the first point, in percent; nothing without points, when
    // the line ends too large or when the first point is zero, where a ratio would mean nothing.
    std::optional<double> percent() const;
};

} // namespace vesmor

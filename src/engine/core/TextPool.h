#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

namespace vesmor {

// The distinct texts of one column of a list of rows (a register's, a report's), each kept once
// and known by its index. Index 0 is always the empty text. A million rows are interned per
// report, so the table is a plain open-addressing one over the texts' bytes.
class TextPool {
public:
    TextPool();

    int intern(QByteArrayView utf8);
    int intern(const QString& text);
    const QString& text(int index) const { return texts_.at(index); }
    int size() const { return int(texts_.size()); }

private:
    struct Slot {
        size_t hash = 0;
        qint32 index = -1; // -1: empty
    };
    void grow();

    QList<QString> texts_;
    std::vector<QByteArray> bytes_; // the UTF-8 of each text, to compare with
    std::vector<Slot> slots_; // a power of two long, at most half full
    // Neighbouring lines often share a text (a day, an empty memo): the last one answers first.
    int last_ = 0;
};

} // namespace vesmor

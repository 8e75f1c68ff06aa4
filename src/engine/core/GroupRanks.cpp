#include "core/GroupRanks.h"

#include <algorithm>
#include <vector>

namespace vesmor {

namespace {

QByteArray lookupKey(QByteArrayView bytes)
{
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// Dates of one book have one length: overwriting in place spares an allocation per row.
void assign(QByteArray& target, QByteArrayView bytes)
{
    if (target.size() == bytes.size() && !target.isEmpty())
        std::copy(bytes.begin(), bytes.end(), target.data());
    else
        target = bytes.toByteArray();
}

} // namespace

void GroupRanks::refuse()
{
    refused_ = true;
    ranks_ = {};
    stale_ = {};
}

QString* GroupRanks::raise(qint64 id, QByteArrayView date, QByteArrayView value)
{
    if (refused_)
        return nullptr;
    const auto found = ranks_.find(lookupKey(value));
    if (found != ranks_.end()) {
        // Text under the BINARY collation sorts by its bytes, a shorter text before a longer one
        // that begins with it: the order of QByteArrayView.
        if (date > QByteArrayView(found->maxDate))
            assign(found->maxDate, date);
        found->maxId = std::max(found->maxId, id);
        ++found->rows;
        return nullptr;
    }
    if (ranks_.size() >= budget_) {
        refuse();
        return nullptr;
    }
    Rank& rank = ranks_[value.toByteArray()];
    rank.maxDate = date.toByteArray();
    rank.maxId = id;
    rank.rows = 1;
    return &rank.name;
}

QString* GroupRanks::add(qint64 id, QByteArrayView date, QByteArrayView value)
{
    return value.isEmpty() ? nullptr : raise(id, date, value);
}

QString* GroupRanks::addIfStale(qint64 id, QByteArrayView date, QByteArrayView value)
{
    return stale_.contains(lookupKey(value)) ? raise(id, date, value) : nullptr;
}

void GroupRanks::remove(qint64 id, QByteArrayView date, QByteArrayView value)
{
    if (value.isEmpty() || refused_)
        return;
    const auto found = ranks_.find(lookupKey(value));
    if (found == ranks_.end()) {
        // Stale values are forgotten until read again; any other unknown value means the ranks
        // missed a row.
        if (!stale_.contains(lookupKey(value)))
            refuse();
        return;
    }
    if (--found->rows <= 0) {
        stale_.remove(lookupKey(value));
        ranks_.erase(found);
        return;
    }
    if (date == QByteArrayView(found->maxDate) || id == found->maxId)
        stale_.insert(value.toByteArray());
}

bool GroupRanks::setLatest(QByteArrayView value, QByteArrayView date, qint64 id)
{
    if (refused_ || !stale_.contains(lookupKey(value)))
        return false;
    const auto found = ranks_.find(lookupKey(value));
    if (found == ranks_.end())
        return false;
    assign(found->maxDate, date);
    found->maxId = id;
    stale_.remove(lookupKey(value));
    return true;
}

void GroupRanks::move(qint64 id, QByteArrayView from, QByteArrayView to, QByteArrayView value)
{
    Q_UNUSED(id); // the value keeps its ids
    if (value.isEmpty() || refused_ || stale_.contains(lookupKey(value)))
        return;
    const auto found = ranks_.find(lookupKey(value));
    if (found == ranks_.end()) {
        refuse();
        return;
    }
    // The value's dates lose `from` and gain `to`. A later date can only raise its latest date;
    // an earlier one lowers it when `from` was that latest date, to a date only its rows tell.
    if (to >= from) {
        if (to > QByteArrayView(found->maxDate))
            assign(found->maxDate, to);
    } else if (from == QByteArrayView(found->maxDate)) {
        stale_.insert(value.toByteArray());
    }
}

void GroupRanks::restartStale()
{
    for (const QByteArray& key : std::as_const(stale_))
        ranks_.remove(key);
}

QStringList GroupRanks::top(int limit) const
{
    std::vector<const Rank*> ranks;
    ranks.reserve(size_t(ranks_.size()));
    for (const Rank& rank : ranks_)
        ranks.push_back(&rank);
    const auto end = ranks.begin() + std::min<qsizetype>(limit, qsizetype(ranks.size()));
    std::partial_sort(ranks.begin(), end, ranks.end(), [](const Rank* a, const Rank* b) {
        const int byDate = QByteArrayView(a->maxDate).compare(QByteArrayView(b->maxDate));
        return byDate != 0 ? byDate > 0 : a->maxId > b->maxId;
    });
    QStringList names;
    for (auto it = ranks.begin(); it != end; ++it)
        names.append((*it)->name);
    return names;
}

} // namespace vesmor

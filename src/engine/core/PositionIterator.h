#pragma once

#include <QList>
#include <QtGlobal>

#include <compare>
#include <iterator>
#include <type_traits>

namespace vesmor {

// A random-access iterator over a container that keeps its elements in a compact form of its own
// and makes each as a value when asked: it holds a position, and reading it calls the container's
// at(). Range-for and the standard algorithms then work over such containers as over lists.
template<class Container, class Value> class PositionIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = qsizetype;
    using reference = Value;
    using pointer = void;

    PositionIterator() = default;
    PositionIterator(const Container* container, qsizetype at)
        : container_(container)
        , at_(at)
    {
    }
    Value operator*() const { return container_->at(at_); }
    Value operator[](qsizetype n) const { return container_->at(at_ + n); }
    PositionIterator& operator++()
    {
        ++at_;
        return *this;
    }
    PositionIterator operator++(int)
    {
        PositionIterator was = *this;
        ++at_;
        return was;
    }
    PositionIterator& operator--()
    {
        --at_;
        return *this;
    }
    PositionIterator operator--(int)
    {
        PositionIterator was = *this;
        --at_;
        return was;
    }
    PositionIterator& operator+=(qsizetype n)
    {
        at_ += n;
        return *this;
    }
    PositionIterator& operator-=(qsizetype n)
    {
        at_ -= n;
        return *this;
    }
    friend PositionIterator operator+(PositionIterator it, qsizetype n) { return it += n; }
    friend PositionIterator operator+(qsizetype n, PositionIterator it) { return it += n; }
    friend PositionIterator operator-(PositionIterator it, qsizetype n) { return it -= n; }
    friend qsizetype operator-(const PositionIterator& a, const PositionIterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const PositionIterator& a, const PositionIterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const PositionIterator& a, const PositionIterator& b) { return a.at_ <=> b.at_; }

private:
    const Container* container_ = nullptr;
    qsizetype at_ = 0;
};

// What such a container offers as a list does, from its own size() and at(): it derives from
// this with itself and what its at() gives.
template<class Container, class Value> class PositionRange {
public:
    using const_iterator = PositionIterator<Container, Value>;
    using iterator = const_iterator;
    using value_type = std::remove_cvref_t<Value>;
    using size_type = qsizetype;

    qsizetype count() const { return container()->size(); }
    bool isEmpty() const { return container()->size() == 0; }
    Value operator[](qsizetype i) const { return container()->at(i); }
    Value first() const { return container()->at(0); }
    Value last() const { return container()->at(container()->size() - 1); }
    // The element at `i`, or an empty one past the end.
    value_type value(qsizetype i) const { return i >= 0 && i < count() ? container()->at(i) : value_type(); }
    QList<value_type> toList() const { return QList<value_type>(begin(), end()); }

    const_iterator begin() const { return const_iterator(container(), 0); }
    const_iterator end() const { return const_iterator(container(), container()->size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    const Container* container() const { return static_cast<const Container*>(this); }
};

} // namespace vesmor

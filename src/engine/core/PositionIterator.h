#pragma once

#include <QtGlobal>

#include <compare>
#include <iterator>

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

} // namespace vesmor

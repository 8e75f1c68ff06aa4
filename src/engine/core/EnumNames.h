#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace vesmor {

// One case of an enumeration with the raw text it is stored and shown by.
template<class Enum> struct EnumName {
    Enum value;
    const char* raw; // UTF-8
};

// An enumeration's cases in the order they are offered: the one table from which the list of
// cases, the raw text of a case and the case of a raw text are all read, so that the three
// never disagree.
template<class Enum, std::size_t N> using EnumNames = std::array<EnumName<Enum>, N>;

template<class Enum, std::size_t N> QList<Enum> enumCases(const EnumNames<Enum, N>& names)
{
    QList<Enum> cases;
    for (const EnumName<Enum>& name : names)
        cases.append(name.value);
    return cases;
}

// Empty for a value the table lacks.
template<class Enum, std::size_t N> QString enumRawValue(const EnumNames<Enum, N>& names, Enum value)
{
    for (const EnumName<Enum>& name : names) {
        if (name.value == value)
            return QString::fromUtf8(name.raw);
    }
    return {};
}

template<class Enum, std::size_t N>
std::optional<Enum> enumFromRaw(const EnumNames<Enum, N>& names, const QString& raw)
{
    for (const EnumName<Enum>& name : names) {
        if (raw == QString::fromUtf8(name.raw))
            return name.value;
    }
    return std::nullopt;
}

} // namespace vesmor

// Defines, inside an enumeration's namespace of functions, the three that every such namespace
// declares (all, rawValue, fromRaw) from the enumeration's table, so that each is written once
// for all of them.
#define VESMOR_ENUM_NAME_FUNCTIONS(Enum, names)                                                              \
    const QList<Enum>& all()                                                                                 \
    {                                                                                                        \
        static const QList<Enum> cases = ::vesmor::enumCases(names);                                         \
        return cases;                                                                                        \
    }                                                                                                        \
    QString rawValue(Enum value)                                                                             \
    {                                                                                                        \
        return ::vesmor::enumRawValue(names, value);                                                         \
    }                                                                                                        \
    std::optional<Enum> fromRaw(const QString& raw)                                                          \
    {                                                                                                        \
        return ::vesmor::enumFromRaw(names, raw);                                                            \
    }

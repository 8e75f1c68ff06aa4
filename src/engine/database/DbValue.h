#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace vesmor {

// One argument bound to a "?" of an SQL statement. The constructors decide the SQLite type, so
// a value can only be bound as what it is: integers as 64-bit integers, doubles as reals,
// QString and const char* as UTF-8 text, QByteArray as a blob (an empty one as a zero-length
// blob, never NULL), nullptr, std::nullopt and empty optionals as NULL.
//
// bool, enums and anything else are rejected at compile time: the data file keeps flags as the
// integers 0 and 1 and days as "yyyy-MM-dd" texts, and the caller writes that conversion out.
class DbValue {
public:
    enum class Type { null, integer, real, text, blob };

    DbValue() = default;
    DbValue(std::nullptr_t) { }
    DbValue(std::nullopt_t) { }

    template<std::integral T>
    requires(!std::same_as<T, bool>) DbValue(T value)
        : type_(Type::integer)
        , integer_(static_cast<qint64>(value))
    {
    }
    DbValue(bool) = delete;
    template<class T>
    requires std::is_enum_v<T> DbValue(T)
    = delete;

    DbValue(double value)
        : type_(Type::real)
        , real_(value)
    {
    }

    // SQLite would store everything after a NUL but most readers stop there, so the text ends
    // at its first NUL character.
    DbValue(const QString& text);
    DbValue(const char* text);
    // A text given as its UTF-8 bytes, ended at its first NUL as a QString is: a million lines
    // bound at once need not each make a QString only to turn it back into the same bytes.
    static DbValue utf8Text(QByteArrayView utf8);

    DbValue(QByteArray bytes)
        : type_(Type::blob)
        , bytes_(std::move(bytes))
    {
    }

    template<class T>
    requires(!std::same_as<T, bool> && !std::is_enum_v<T>) DbValue(const std::optional<T>& value)
        : DbValue(value ? DbValue(*value) : DbValue())
    {
    }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::null; }
    qint64 integer() const { return integer_; }
    double real() const { return real_; }
    // The UTF-8 bytes of a text, or the bytes of a blob.
    const QByteArray& bytes() const { return bytes_; }

private:
    Type type_ = Type::null;
    qint64 integer_ = 0;
    double real_ = 0.0;
    QByteArray bytes_;
};

} // namespace vesmor

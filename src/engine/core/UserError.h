#pragma once

#include <QString>

#include <exception>

namespace vesmor {

// Base of every error the engine throws: it carries the complete text the user reads.
class UserError : public std::exception {
public:
    explicit UserError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

}  // namespace vesmor

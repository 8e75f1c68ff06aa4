#pragma once

#include "core/AccountKind.h"

#include <QString>

#include <optional>

namespace vesmor::CreditLimit {

// The limit as the settings field shows it: "2500.00" (no grouping), "" for no limit.
QString text(qint64 cents);

// The limit typed into the settings field, in cents: 0 for a kind without a limit or an empty
// field; the magnitude of an amount or a calculation ("=1200+300", "-500"). Nothing when the
// text is neither, so that a typing slip never clears a stored limit.
std::optional<qint64> cents(const QString& text, AccountKind kind);

// Why cents() refused `text`.
QString problem(const QString& text);

} // namespace vesmor::CreditLimit

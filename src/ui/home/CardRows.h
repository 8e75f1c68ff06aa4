#pragma once

#include "themes/ThemedText.h"

#include <QString>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace vesmor {

enum class CardAccent;

// Pieces the Home cards are put together from.
namespace CardRows {

// A one-line text that is cut short with "…" rather than widening its card.
QLabel* elided(const QString& text, QWidget* parent = nullptr);
// A plain text in the themed secondary colour with 6 pixels above and below.
QLabel* muted(const QString& text, QWidget* parent = nullptr);
// A semibold text.
QLabel* heading(const QString& text, QWidget* parent = nullptr);
// A label on the left, a stretch, then `amount` on the right.
QHBoxLayout* row(QWidget* label, QWidget* amount);
// A stretch, then `amount`.
QHBoxLayout* totalRow(QWidget* amount);
// An amount, or "Too large" for a sum beyond the 64-bit range.
QLabel* total(const std::optional<qint64>& cents, bool bold, std::optional<TextRole> tint = std::nullopt);
QWidget* divider();
// "Open Insights ›" at the right, in the accent's title colour.
QWidget* linkRow(const QString& text, CardAccent accent);

} // namespace CardRows

} // namespace vesmor

#pragma once

#include <QString>

#include <optional>

namespace vesmor::CalcEval {

// The value of an arithmetic expression typed into an amount field: + - * / with the usual
// precedence, parentheses and repeated unary signs; "×", "x", "X", "÷" and "−" are accepted
// as operators, commas, currency signs and white space are ignored. Nothing for an empty or
// malformed text, a division by exactly zero, characters left over, or nesting deeper than
// a person would type. The value may be infinite; callers check that it is finite.
// Pure and reentrant; linear in the length of the text.
std::optional<double> evaluate(const QString& text);

} // namespace vesmor::CalcEval

#include "core/CalcEval.h"

#include "core/Money.h"

#include <QTextBoundaryFinder>

#include <charconv>
#include <string>
#include <vector>

namespace vesmor::CalcEval {

namespace {

// Each unary sign and each opening parenthesis nests one level deeper; beyond this the text
// is refused rather than risking the stack.
constexpr int maxDepth = 200;

// One user-perceived character, reduced to what the grammar needs to know about it.
enum class Token : char {
    plus,
    minus,
    times,
    divide,
    open,
    close,
    digit, // an ASCII digit on its own
    point,
    otherNumeric, // a number character that is not an ASCII digit: never a valid number
    other,
};

Token classifySingle(char16_t c)
{
    switch (c) {
    case u'+':
        return Token::plus;
    case u'-':
        return Token::minus;
    case u'*':
        return Token::times;
    case u'/':
        return Token::divide;
    case u'(':
        return Token::open;
    case u')':
        return Token::close;
    case u'.':
        return Token::point;
    default:
        if (c >= u'0' && c <= u'9')
            return Token::digit;
        return QChar::isNumber(c) ? Token::otherNumeric : Token::other;
    }
}

char32_t firstCodePoint(QStringView cluster)
{
    if (cluster.size() >= 2 && QChar::isHighSurrogate(cluster[0].unicode())
        && QChar::isLowSurrogate(cluster[1].unicode()))
        return QChar::surrogateToUcs4(cluster[0], cluster[1]);
    return cluster[0].unicode();
}

struct Tokens {
    std::vector<Token> kinds;
    std::vector<char> chars; // the ASCII character of digit and point tokens
};

void appendCluster(Tokens& tokens, QStringView cluster)
{
    const char32_t first = firstCodePoint(cluster);
    if (QChar::isSpace(first))
        return;
    Token token;
    if (cluster.size() == 1)
        token = classifySingle(cluster[0].unicode());
    else
        token = QChar::isNumber(first) ? Token::otherNumeric : Token::other;
    tokens.kinds.push_back(token);
    tokens.chars.push_back(
        token == Token::digit || token == Token::point ? char(cluster[0].unicode()) : '\0');
}

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Splits into user-perceived characters and drops the white-space ones. ASCII text has one
// character per code unit (the only two-unit cluster, CR LF, is white space), so it skips
// the boundary finder.
Tokens tokenize(const QString& text)
{
    Tokens tokens;
    tokens.kinds.reserve(text.size());
    tokens.chars.reserve(text.size());
    const QStringView view(text);
    if (isAscii(text)) {
        for (qsizetype i = 0; i < view.size(); ++i)
            appendCluster(tokens, view.mid(i, 1));
        return tokens;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            appendCluster(tokens, view.mid(start, end - start));
        start = end;
    }
    return tokens;
}

QString cleaned(const QString& input)
{
    QString text = input;
    text.remove(u',');
    text = Money::stripCurrency(text);
    text.replace(QChar(0x00D7), u'*');
    text.replace(u'x', u'*');
    text.replace(u'X', u'*');
    text.replace(QChar(0x00F7), u'/');
    text.replace(QChar(0x2212), u'-');
    return text;
}

// Recursive descent over the tokens; every rule gives nothing on failure, which ends the
// whole evaluation.
class Parser {
public:
    explicit Parser(const Tokens& tokens)
        : tokens_(tokens)
    {
    }

    std::optional<double> parseAll()
    {
        const std::optional<double> value = expression(0);
        if (!value || cursor_ != tokens_.kinds.size())
            return std::nullopt;
        return value;
    }

private:
    bool at(Token token) const { return cursor_ < tokens_.kinds.size() && tokens_.kinds[cursor_] == token; }

    std::optional<double> expression(int depth)
    {
        std::optional<double> value = term(depth);
        while (value && (at(Token::plus) || at(Token::minus))) {
            const bool add = at(Token::plus);
            ++cursor_;
            const std::optional<double> right = term(depth);
            if (!right)
                return std::nullopt;
            *value = add ? *value + *right : *value - *right;
        }
        return value;
    }

    std::optional<double> term(int depth)
    {
        std::optional<double> value = factor(depth);
        while (value && (at(Token::times) || at(Token::divide))) {
            const bool multiply = at(Token::times);
            ++cursor_;
            const std::optional<double> right = factor(depth);
            if (!right)
                return std::nullopt;
            if (!multiply && *right == 0.0)
                return std::nullopt;
            *value = multiply ? *value * *right : *value / *right;
        }
        return value;
    }

    std::optional<double> factor(int depth)
    {
        if (at(Token::minus) || at(Token::plus) || at(Token::open)) {
            if (depth >= maxDepth)
                return std::nullopt;
            const Token token = tokens_.kinds[cursor_++];
            if (token == Token::open) {
                const std::optional<double> inner = expression(depth + 1);
                if (!inner || !at(Token::close))
                    return std::nullopt;
                ++cursor_;
                return inner;
            }
            const std::optional<double> operand = factor(depth + 1);
            if (!operand)
                return std::nullopt;
            return token == Token::minus ? -*operand : *operand;
        }
        return number();
    }

    // The longest run of number characters and points, read as a C-locale decimal that must
    // use up the whole run.
    std::optional<double> number()
    {
        const size_t begin = cursor_;
        bool valid = true;
        int points = 0;
        while (cursor_ < tokens_.kinds.size()) {
            const Token token = tokens_.kinds[cursor_];
            if (token == Token::point)
                ++points;
            else if (token == Token::otherNumeric)
                valid = false;
            else if (token != Token::digit)
                break;
            ++cursor_;
        }
        const size_t length = cursor_ - begin;
        if (!valid || points > 1 || length == size_t(points))
            return std::nullopt;
        const char* first = tokens_.chars.data() + begin;
        const char* last = first + length;
        double value = 0.0;
        const std::from_chars_result result = std::from_chars(first, last, value);
        if (result.ptr != last)
            return std::nullopt;
        if (result.ec == std::errc::result_out_of_range)
            return underflows(first, last) ? std::optional<double>(0.0) : std::nullopt;
        if (result.ec != std::errc())
            return std::nullopt;
        return value;
    }

    // A run out of the double range is either too large (refused) or too close to zero.
    static bool underflows(const char* first, const char* last)
    {
        for (const char* p = first; p != last && *p != '.'; ++p) {
            if (*p != '0')
                return false;
        }
        return true;
    }

    const Tokens& tokens_;
    size_t cursor_ = 0;
};

} // namespace

std::optional<double> evaluate(const QString& text)
{
    const Tokens tokens = tokenize(cleaned(text));
    if (tokens.kinds.empty())
        return std::nullopt;
    return Parser(tokens).parseAll();
}

} // namespace vesmor::CalcEval

/*
 * Compiles a filter text such as Name = 'Smith' and not (Qty < 5 or Qty is null) into a tree once,
 * then tests records against it. Tokenize splits the text into tokens. The recursive-descent
 * Parser builds nodes from them, turning each field name into its column number through the
 * dataset and converting each literal to the field's stored type. Evaluate walks the tree over a
 * record's values by column. Precedence runs from not, then and, then or. Any comparison with a
 * NULL value is false, and a blank text accepts every record.
 */
#include "tallyport/platform/data/FilterExpression.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <vector>

namespace tp {

// And and Or use left and right, while Not uses only left. Compare uses column, op and literal;
// IsNull uses only column.
struct TFilterExpression::Node {
    enum class Kind { And, Or, Not, Compare, IsNull };
    Kind kind = Kind::Compare;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    std::size_t column = 0;
    QString op;
    Variant literal;
};

namespace {

using Node = std::unique_ptr<TFilterExpression::Node>;

struct Token {
    enum class Type { Word, Text, Number, Symbol, End } type;
    QString text;
};

// Keywords (and, or, not, is, null) come out as ordinary Word tokens, which the parser matches
// without regard to case.
std::vector<Token> Tokenize(const QString &text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const auto fail = [&] { throw EDatabaseError(QStringLiteral("Invalid filter expression: %1").arg(text)); };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            QString value;
            // A doubled quote inside a literal stands for one quote, so 'O''Neil' gives O'Neil.
            // Text that ends before the closing quote fails.
            for (++i;; ++i) {
                if (i >= text.size())
                    fail();
                if (text[i] == u'\'') {
                    if (i + 1 < text.size() && text[i + 1] == u'\'') {
                        value += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i];
            }
            tokens.push_back({Token::Type::Text, value});
        } else if (c.isDigit() || (c == u'-' && i + 1 < text.size() && text[i + 1].isDigit())) {
            const qsizetype start = i++;
            while (i < text.size() && (text[i].isDigit() || text[i] == u'.'))
                ++i;
            tokens.push_back({Token::Type::Number, text.mid(start, i - start)});
        } else if (c.isLetter() || c == u'_' || c == u'[') {
            const bool bracketed = c == u'[';
            // The brackets are dropped and everything up to the closing bracket is kept, so [Unit
            // Price] gives the name Unit Price.
            const qsizetype start = bracketed ? ++i : i;
            while (i < text.size() && (bracketed ? text[i] != u']' : (text[i].isLetterOrNumber() || text[i] == u'_')))
                ++i;
            if (bracketed && i >= text.size())
                fail();
            tokens.push_back({Token::Type::Word, text.mid(start, i - start)});
            if (bracketed)
                ++i;
        } else {
            // The two-character operators are tried first so that <= is not split into < and =.
            const QString two = text.mid(i, 2);
            if (two == QStringLiteral("<>") || two == QStringLiteral("<=") || two == QStringLiteral(">=")) {
                tokens.push_back({Token::Type::Symbol, two});
                i += 2;
            } else if (QStringLiteral("=<>()").contains(c)) {
                tokens.push_back({Token::Type::Symbol, QString(c)});
                ++i;
            } else {
                fail();
            }
        }
    }
    // Every parse rule stops at End, so Peek never reads past the vector.
    tokens.push_back({Token::Type::End, QString()});
    return tokens;
}

class Parser {
public:
    Parser(const QString &text, const TDataSet &dataSet) : FText(text), FDataSet(dataSet), FTokens(Tokenize(text)) {}

    // The whole text must be used up: in a = 1 b, the leftover word fails.
    Node Parse()
    {
        Node root = Or();
        if (Peek().type != Token::Type::End)
            Fail();
        return root;
    }

private:
    [[noreturn]] void Fail() const
    {
        throw EDatabaseError(QStringLiteral("Invalid filter expression: %1").arg(FText));
    }
    const Token &Peek() const { return FTokens[FPos]; }
    bool IsWord(const char *word) const
    {
        return Peek().type == Token::Type::Word && Peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(const char *symbol) const
    {
        return Peek().type == Token::Type::Symbol && Peek().text == QLatin1String(symbol);
    }
    static Node Join(TFilterExpression::Node::Kind kind, Node left, Node right)
    {
        auto node = std::make_unique<TFilterExpression::Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // The loop joins to the left, so a or b or c becomes Or(Or(a, b), c).
    Node Or()
    {
        Node node = And();
        while (IsWord("or")) {
            ++FPos;
            node = Join(TFilterExpression::Node::Kind::Or, std::move(node), And());
        }
        return node;
    }

    Node And()
    {
        Node node = Factor();
        while (IsWord("and")) {
            ++FPos;
            node = Join(TFilterExpression::Node::Kind::And, std::move(node), Factor());
        }
        return node;
    }

    Node Factor()
    {
        if (IsWord("not")) {
            ++FPos;
            // The operand goes in left with right empty, which is the shape Evaluate expects for
            // Not.
            return Join(TFilterExpression::Node::Kind::Not, Factor(), nullptr);
        }
        if (IsSymbol("(")) {
            ++FPos;
            Node node = Or();
            if (!IsSymbol(")"))
                Fail();
            ++FPos;
            return node;
        }
        return Comparison();
    }

    Node Comparison()
    {
        if (Peek().type != Token::Type::Word)
            Fail();
        const TField *field = FDataSet.FieldByName(Peek().text);
        ++FPos;
        auto node = std::make_unique<TFilterExpression::Node>();
        // The node keeps the column number, so evaluation indexes the record directly rather than
        // looking up the name.
        node->column = static_cast<std::size_t>(field->FieldNo());
        if (IsWord("is")) {
            ++FPos;
            node->kind = TFilterExpression::Node::Kind::IsNull;
            const bool negated = IsWord("not");
            if (negated)
                ++FPos;
            if (!IsWord("null"))
                Fail();
            ++FPos;
            // x is not null becomes Not wrapped around an IsNull node.
            return negated ? Join(TFilterExpression::Node::Kind::Not, std::move(node), nullptr) : std::move(node);
        }
        // Parentheses are Symbol tokens too, so they are excluded here. This leaves only the six
        // comparison operators.
        if (Peek().type != Token::Type::Symbol || IsSymbol("(") || IsSymbol(")"))
            Fail();
        node->op = Peek().text;
        ++FPos;
        const Token &literal = Peek();
        if (literal.type == Token::Type::Text) {
            // The literal takes the field's stored type now, so each record needs no conversion.
            // Coerce raises for a text that is no value of that type.
            node->literal = field->Coerce(literal.text);
        } else if (literal.type == Token::Type::Number) {
            bool ok = false;
            const double number = literal.text.toDouble(&ok);
            if (!ok)
                Fail();
            // Numbers are read as a double and then coerced, so 5 against an integer field is
            // stored in the field's integer type.
            node->literal = field->Coerce(number);
        } else {
            Fail();
        }
        ++FPos;
        return node;
    }

    QString FText;
    const TDataSet &FDataSet;
    std::vector<Token> FTokens;
    std::size_t FPos = 0;
};

// -1, 0 or 1; values of one field have one type.
int Compare(const Variant &a, const Variant &b)
{
    if (a.VarType() == Variant::Type::String)
        return a.AsString().compare(b.AsString());
    if (a.VarType() == Variant::Type::Currency) {
        const auto x = a.AsCurrency(), y = b.AsCurrency();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    const double x = a.VarType() == Variant::Type::DateTime ? a.AsDateTime().Value() : a.AsDouble();
    const double y = b.VarType() == Variant::Type::DateTime ? b.AsDateTime().Value() : b.AsDouble();
    return x < y ? -1 : y < x ? 1 : 0;
}

bool Evaluate(const TFilterExpression::Node &node, const TRecordStore::TRecord &record)
{
    using Kind = TFilterExpression::Node::Kind;
    switch (node.kind) {
    case Kind::And: return Evaluate(*node.left, record) && Evaluate(*node.right, record);
    case Kind::Or: return Evaluate(*node.left, record) || Evaluate(*node.right, record);
    case Kind::Not: return !Evaluate(*node.left, record);
    // Only the stored value is tested; IsClear holds for both NULL and Empty.
    case Kind::IsNull: return record[node.column].IsClear();
    case Kind::Compare: break;
    }
    const Variant &value = record[node.column];
    // A NULL value fails every operator, even <>, so x <> 1 drops NULL records; keeping them needs
    // an explicit is null.
    if (value.IsClear())
        return false;
    const int order = Compare(value, node.literal);
    if (node.op == QLatin1String("="))
        return order == 0;
    if (node.op == QLatin1String("<>"))
        return order != 0;
    if (node.op == QLatin1String("<"))
        return order < 0;
    if (node.op == QLatin1String(">"))
        return order > 0;
    if (node.op == QLatin1String("<="))
        return order <= 0;
    // The parser admits only six operators, so the one left here is >=.
    return order >= 0;
}

} // namespace

TFilterExpression::TFilterExpression(const QString &text, const TDataSet &dataSet)
{
    // A blank or all-space text leaves FRoot empty. A malformed text raises from the constructor.
    if (!text.trimmed().isEmpty())
        FRoot = Parser(text, dataSet).Parse();
}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Accepts(const TRecordStore::TRecord &record) const
{
    // With no tree, every record is accepted.
    return !FRoot || Evaluate(*FRoot, record);
}

} // namespace tp

#include "parser.h"

#include "lexer.h"
#include "text.h"

namespace grox::command_line {

namespace {

// The separators number literals are written with: "." and no thousands character.
constexpr Notation kLiteralNotation{'.', '\0'};

char OperatorOf(Token::Kind kind) {
    switch (kind) {
        case Token::Kind::Plus: return '+';
        case Token::Kind::Minus: return '-';
        case Token::Kind::Times: return '*';
        case Token::Kind::Divide: return '/';
        default: return 0;
    }
}

ExpressionPointer MakeNode(Expression::Kind kind, int column) {
    auto node = std::make_unique<Expression>();
    node->kind = kind;
    node->column = column;
    return node;
}

ExpressionPointer MakeLiteral(Value value, int column) {
    ExpressionPointer literal = MakeNode(Expression::Kind::Literal, column);
    literal->value = std::move(value);
    return literal;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    Statement Parse() {
        Statement statement;
        if (Peek().kind == Token::Kind::End) return statement;
        bool lone = tokens_.size() == 2;
        if (lone && Peek().kind == Token::Kind::Name && (Peek().text == "quit" || Peek().text == "exit")) {
            statement.kind = Statement::Kind::Quit;
            return statement;
        }
        bool assignment = Peek().kind == Token::Kind::Name && tokens_[1].kind == Token::Kind::Assign;
        if (assignment) {
            statement.kind = Statement::Kind::Assign;
            statement.target = Next().text;
            Next();
            statement.expressions.push_back(ParseSum(0));
        } else if (Peek().kind == Token::Kind::Name && Peek().text == "print") {
            statement.kind = Statement::Kind::Print;
            Next();
            while (Peek().kind != Token::Kind::End) {
                if (!statement.expressions.empty()) Expect(Token::Kind::Comma, "expected ',' between the values to print");
                statement.expressions.push_back(ParseSum(0));
            }
        } else {
            statement.kind = Statement::Kind::Show;
            statement.expressions.push_back(ParseSum(0));
        }
        if (Peek().kind != Token::Kind::End) {
            throw ScriptError{Peek().column, "unexpected '" + Printable(Peek().text) + "' after the expression"};
        }
        return statement;
    }

private:
    ExpressionPointer ParseSum(int depth) {
        Enter(depth);
        return Chain(ParseProduct(depth), Token::Kind::Plus, Token::Kind::Minus, [&] { return ParseProduct(depth); });
    }

    ExpressionPointer ParseProduct(int depth) {
        return Chain(ParseUnary(depth), Token::Kind::Times, Token::Kind::Divide, [&] { return ParseUnary(depth); });
    }

    // left ((first | second) operand)*: one flat node however long, so that neither its
    // evaluation nor its destruction recurses along it.
    template <typename Operand>
    ExpressionPointer Chain(ExpressionPointer left, Token::Kind first, Token::Kind second, Operand operand) {
        if (Peek().kind != first && Peek().kind != second) return left;
        ExpressionPointer chain = MakeNode(Expression::Kind::Chain, left->column);
        chain->arguments.push_back(std::move(left));
        while (Peek().kind == first || Peek().kind == second) {
            const Token& op = Next();
            chain->operators.push_back(OperatorOf(op.kind));
            chain->operatorColumns.push_back(op.column);
            chain->arguments.push_back(operand());
        }
        return chain;
    }

    ExpressionPointer ParseUnary(int depth) {
        if (Peek().kind != Token::Kind::Minus) return ParsePower(depth);
        const Token& minus = Next();
        Enter(depth + 1);
        ExpressionPointer operand = ParseUnary(depth + 1);
        if (operand->kind == Expression::Kind::Literal && operand->value.kind == Value::Kind::Number &&
            operand->value.text[0] != '-') {
            return MakeLiteral(NumberLiteral("-" + operand->value.text), minus.column);
        }
        ExpressionPointer negate = MakeNode(Expression::Kind::Negate, minus.column);
        negate->arguments.push_back(std::move(operand));
        return negate;
    }

    ExpressionPointer ParsePower(int depth) {
        ExpressionPointer base = ParsePrimary(depth);
        if (Peek().kind != Token::Kind::Power) return base;
        const Token& op = Next();
        Enter(depth + 1);
        ExpressionPointer power = MakeNode(Expression::Kind::Power, op.column);
        power->arguments.push_back(std::move(base));
        power->arguments.push_back(ParseUnary(depth + 1));
        return power;
    }

    ExpressionPointer ParsePrimary(int depth) {
        const Token& token = Next();
        switch (token.kind) {
            case Token::Kind::Number: return MakeLiteral(NumberLiteral(token.text), token.column);
            case Token::Kind::String: return MakeLiteral(Value::OfText(token.text), token.column);
            case Token::Kind::Open: {
                ExpressionPointer inner = ParseSum(depth + 1);
                Expect(Token::Kind::Close, "expected ')' to close the '(' at column " + std::to_string(token.column));
                return inner;
            }
            case Token::Kind::Name: return ParseNamed(token, depth);
            case Token::Kind::End: throw ScriptError{token.column, "expected an expression"};
            default: throw ScriptError{token.column, "unexpected '" + token.text + "'"};
        }
    }

    ExpressionPointer ParseNamed(const Token& token, int depth) {
        if (Peek().kind != Token::Kind::Open) {
            ExpressionPointer variable = MakeNode(Expression::Kind::Variable, token.column);
            variable->name = token.text;
            return variable;
        }
        ExpressionPointer call = MakeNode(Expression::Kind::Call, token.column);
        call->name = token.text;
        Next();
        if (Peek().kind != Token::Kind::Close) {
            for (;;) {
                call->arguments.push_back(ParseSum(depth + 1));
                if (Peek().kind != Token::Kind::Comma) break;
                Next();
            }
        }
        Expect(Token::Kind::Close, "expected ',' or ')' in the arguments of " + token.text);
        return call;
    }

    void Enter(int depth) const {
        if (depth >= kNestingLimit) {
            throw ScriptError{Peek().column, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
        }
    }

    void Expect(Token::Kind kind, const std::string& message) {
        if (Peek().kind != kind) throw ScriptError{Peek().column, message};
        Next();
    }

    const Token& Peek() const { return tokens_[index_]; }
    const Token& Next() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

    std::vector<Token> tokens_;
    size_t index_ = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Whether the comment starting at the ";" at byte `at` would itself run as a statement.
bool ReadsAsStatement(std::string_view line, size_t at) {
    try {
        return Parser(Tokenize(line.substr(at + 1)).tokens).Parse().kind != Statement::Kind::Nothing;
    } catch (const ScriptError&) {
        return false;
    }
}

}  // namespace

Value NumberLiteral(const std::string& text) {
    Value value = Value::OfNumber(text, kLiteralNotation);
    value.literal = true;
    return value;
}

Statement ParseStatement(std::string_view line) {
    Tokens tokens = Tokenize(line);
    size_t comment = tokens.commentAt;
    Statement statement = Parser(std::move(tokens.tokens)).Parse();
    bool follows = comment != std::string_view::npos && comment > 0 && !IsSpace(line[comment - 1]);
    if (follows && statement.kind != Statement::Kind::Nothing && ReadsAsStatement(line, comment)) {
        statement.statementLikeComment = static_cast<int>(comment) + 1;
    }
    return statement;
}

}  // namespace grox::command_line

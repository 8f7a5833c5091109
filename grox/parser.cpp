/*
 * Turns one script line into a Statement by recursive descent over the lexer's tokens, with two
 * tokens of lookahead and one parse method for each grammar level from ParseSum down to
 * ParsePrimary. Every node is created through MakeNode, which counts it in held_ against
 * kHeldLimit, and ParseSum, ParseUnary and ParsePower call Enter to keep to kNestingLimit. Chains
 * of + - and * / are built flat by Chain. With an evaluator, Chain folds them into a literal every
 * kChainBatch operands, and before the first fold the whole line is parsed once more without
 * evaluating. ParseStatement then checks whether a ';' comment glued to the statement would itself
 * parse as one.
 */
#include "parser.h"

#include <array>

#include "engine/number_characters.h"
#include "lexer.h"
#include "text.h"

namespace grox::command_line {

namespace {

// The separators number literals are written with: "." and no thousands character.
constexpr Notation kLiteralNotation{'.', '\0'};

// Only the four chain operators map to a character; Chain takes only tokens of its two kinds, so
// the default 0 is not stored by it.
char OperatorOf(Token::Kind kind) {
    switch (kind) {
        case Token::Kind::Plus: return '+';
        case Token::Kind::Minus: return '-';
        case Token::Kind::Times: return '*';
        case Token::Kind::Divide: return '/';
        default: return 0;
    }
}

// Keywords are Name tokens compared after LowerCase, so "QUIT" and "Print" match too.
bool IsKeyword(const Token& token, std::string_view keyword) {
    return token.kind == Token::Kind::Name && LowerCase(token.text) == keyword;
}

class Parser {
public:
    // Evaluates with `evaluate`, once the line has parsed through; with none, only parses.
    Parser(std::string_view line, const ChainEvaluator* evaluate) : line_(line), lexer_(line), evaluate_(evaluate) {}

    Statement Parse() {
        Statement statement;
        if (Peek().kind == Token::Kind::End) return statement;
        // quit and exit are statements only when alone on the line: "quit = 1" reaches the
        // assignment branch, and "quit 2" reads quit as a variable and then fails on the 2.
        if (Peek(1).kind == Token::Kind::End && (IsKeyword(Peek(), "quit") || IsKeyword(Peek(), "exit"))) {
            statement.kind = Statement::Kind::Quit;
            return statement;
        }
        // This test runs before the print test, so "print = 1" assigns a variable named print.
        if (Peek().kind == Token::Kind::Name && Peek(1).kind == Token::Kind::Assign) {
            statement.kind = Statement::Kind::Assign;
            statement.target = Next().text;
            Next();
            statement.expressions.push_back(ParseSum(0));
        } else if (IsKeyword(Peek(), "print")) {
            statement.kind = Statement::Kind::Print;
            Next();
            while (Peek().kind != Token::Kind::End) {
                // A comma is required before every value but the first, and a bare "print" gives a
                // statement with no expressions.
                if (!statement.expressions.empty()) Expect(Token::Kind::Comma, "expected ',' between the values to print");
                statement.expressions.push_back(ParseSum(0));
            }
        } else {
            statement.kind = Statement::Kind::Show;
            statement.expressions.push_back(ParseSum(0));
        }
        if (Peek().kind != Token::Kind::End) {
            throw ScriptError{Peek().column, "unexpected '" + Printable(Peek().text) + "' after the expression" + CommaHint()};
        }
        return statement;
    }

    size_t CommentAt() const { return lexer_.CommentAt(); }

private:
    // Every node passes through here, so held_ counts the nodes alive for this statement;
    // Evaluated and ParseUnary lower it when they discard nodes.
    ExpressionPointer MakeNode(Expression::Kind kind, int column) {
        if (++held_ > kHeldLimit) {
            throw ScriptError{column, "the statement is too large: grox holds at most " + std::to_string(kHeldLimit) +
                                          " of its parts at once (a chain of + - * / of any length is fine); split it over "
                                          "several lines"};
        }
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

    ExpressionPointer ParseSum(int depth) {
        // Products run at their sum's depth, so only sums check it here; parentheses and call
        // arguments come back through ParseSum with depth + 1.
        Enter(depth);
        size_t heldBefore = held_;
        ExpressionPointer first = ParseProduct(depth);
        return Chain(heldBefore, std::move(first), Token::Kind::Plus, Token::Kind::Minus, [&] { return ParseProduct(depth); });
    }

    ExpressionPointer ParseProduct(int depth) {
        size_t heldBefore = held_;
        ExpressionPointer first = ParseUnary(depth);
        return Chain(heldBefore, std::move(first), Token::Kind::Times, Token::Kind::Divide, [&] { return ParseUnary(depth); });
    }

    // left ((first | second) operand)*: one flat node however long, so that neither its
    // evaluation nor its destruction recurses along it. Every kChainBatch operands, the
    // chain so far is evaluated and its value stands in for it. `heldBefore` is what was
    // held before `left`: everything held since belongs to the chain.
    template <typename Operand>
    ExpressionPointer Chain(size_t heldBefore, ExpressionPointer left, Token::Kind first, Token::Kind second, Operand operand) {
        // With no operator the operand is returned as it is, so a single value never gets a Chain
        // node.
        if (Peek().kind != first && Peek().kind != second) return left;
        ExpressionPointer chain = MakeNode(Expression::Kind::Chain, left->column);
        chain->arguments.push_back(std::move(left));
        while (Peek().kind == first || Peek().kind == second) {
            Token op = Next();
            chain->operators.push_back(OperatorOf(op.kind));
            chain->operatorColumns.push_back(op.column);
            chain->arguments.push_back(operand());
            // A chain holds at most kChainBatch + 1 operands. At 65 it is folded into one literal
            // and appending goes on after it, so a sum of 200 ones is evaluated from the left in
            // batches.
            if (chain->arguments.size() > kChainBatch) Evaluated(*chain, heldBefore);
        }
        return chain;
    }

    // The chain so far replaced by its value.
    void Evaluated(Expression& chain, size_t heldBefore) {
        Value value;
        // With no evaluator, as in the parse-through and in ReadsAsStatement, the folded batch
        // becomes a literal holding a default Value.
        if (evaluate_ != nullptr) {
            // Before the first batch is evaluated, a second Parser without an evaluator parses the
            // whole line, so a syntax error later in the line throws before any module call.
            // parsedThrough_ limits this to once a line.
            if (!parsedThrough_) Parser(line_, nullptr).Parse();
            parsedThrough_ = true;
            value = (*evaluate_)(chain);
        }
        int column = chain.arguments[0]->column;
        chain.arguments.clear();
        chain.operators.clear();
        chain.operatorColumns.clear();
        // MakeLiteral then counts the new literal, leaving held_ at heldBefore + 2: the chain node
        // and its one operand.
        held_ = heldBefore + 1;  // the chain's own node
        chain.arguments.push_back(MakeLiteral(std::move(value), column));
    }

    ExpressionPointer ParseUnary(int depth) {
        if (Peek().kind != Token::Kind::Minus) return ParsePower(depth);
        Token minus = Next();
        Enter(depth + 1);
        ExpressionPointer operand = ParseUnary(depth + 1);
        // A minus before a number literal becomes part of it, and the operand's node is uncounted.
        // "-5" and "-(5)" both give the literal "-5", since parentheses add no node, while "--5"
        // gives Negate of "-5".
        if (operand->kind == Expression::Kind::Literal && operand->value.kind == Value::Kind::Number &&
            operand->value.text[0] != '-') {
            --held_;
            return MakeLiteral(NumberLiteral("-" + operand->value.text), minus.column);
        }
        ExpressionPointer negate = MakeNode(Expression::Kind::Negate, minus.column);
        negate->arguments.push_back(std::move(operand));
        return negate;
    }

    ExpressionPointer ParsePower(int depth) {
        ExpressionPointer base = ParsePrimary(depth);
        // The exponent goes through ParseUnary and back into ParsePower, so 2 ^ 3 ^ 2 nests to the
        // right and 2 ^ -1 parses. In "-2 ^ 2" the base is just the 2, and the Power node is
        // negated afterwards.
        if (Peek().kind != Token::Kind::Power) return base;
        Token op = Next();
        Enter(depth + 1);
        ExpressionPointer power = MakeNode(Expression::Kind::Power, op.column);
        power->arguments.push_back(std::move(base));
        power->arguments.push_back(ParseUnary(depth + 1));
        return power;
    }

    ExpressionPointer ParsePrimary(int depth) {
        Token token = Next();
        switch (token.kind) {
            case Token::Kind::Number: return MakeLiteral(NumberLiteral(token.text), token.column);
            case Token::Kind::String: return MakeLiteral(Value::OfText(std::move(token.text)), token.column);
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
        // A name is a call only when "(" is the next token; "f()" gives a call with no arguments.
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

    void Enter(int depth) {
        // The error points at the token about to be read.
        if (depth >= kNestingLimit) {
            throw ScriptError{Peek().column, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
        }
    }

    void Expect(Token::Kind kind, const std::string& message) {
        if (Peek().kind != kind) throw ScriptError{Peek().column, message};
        Next();
    }

    // For a "," right between the digits of what reads as a number with a decimal comma,
    // as in "1,5", what a literal takes instead.
    std::string CommaHint() {
        const Token& comma = Peek();
        // Columns are 1-based and used here as byte offsets into line_. For "x = 1,5" the 1 starts
        // at byte 4 and ends at 5, where the comma is, and 6 is a digit, so the hint suggests
        // "1.5". With a space before the comma, or a "." in the number, no hint is given.
        size_t at = static_cast<size_t>(comma.column - 1);
        if (comma.kind != Token::Kind::Comma || wholeNumberEnd_ != at || at + 1 >= line_.size() || !IsDigit(line_[at + 1])) {
            return "";
        }
        size_t end = at + 1;
        while (end < line_.size() && IsDigit(line_[end])) ++end;
        std::string_view written = line_.substr(wholeNumberStart_, end - wholeNumberStart_);
        std::string literal(written);
        literal[at - wholeNumberStart_] = '.';
        return ": number literals always use \".\" as the decimal character, so write " + literal +
               " (the decimal character setting applies to texts passed to the module, such as \"" + std::string(written) +
               "\")";
    }

    // The token `ahead` tokens on, read as far as that.
    const Token& Peek(size_t ahead = 0) {
        // Only two tokens are buffered, so ahead is 0 or 1; the lexer is read no further than
        // asked.
        for (; lookedAhead_ <= ahead; ++lookedAhead_) tokens_[lookedAhead_] = lexer_.Next();
        return tokens_[ahead];
    }

    // The token at hand, taken; after the End token, End again.
    Token Next() {
        Peek();
        Token token = std::move(tokens_[0]);
        // When the buffer empties, the next Peek reads from the lexer again.
        if (--lookedAhead_ > 0) tokens_[0] = std::move(tokens_[1]);
        // Each token taken records where it starts, and for a number without "." where it ends,
        // for CommaHint to compare with the next token's column.
        bool whole = token.kind == Token::Kind::Number && token.text.find('.') == std::string::npos;
        wholeNumberStart_ = static_cast<size_t>(token.column - 1);
        wholeNumberEnd_ = whole ? wholeNumberStart_ + token.text.size() : std::string_view::npos;
        return token;
    }

    std::string_view line_;
    Lexer lexer_;
    const ChainEvaluator* evaluate_;
    bool parsedThrough_ = false;  // the line has parsed through without evaluating
    std::array<Token, 2> tokens_{};  // the tokens read ahead, the one at hand first
    size_t lookedAhead_ = 0;
    size_t held_ = 0;  // expressions held
    // Where the last token taken starts and, if it is a number without a decimal point,
    // where it ends.
    size_t wholeNumberStart_ = 0;
    size_t wholeNumberEnd_ = std::string_view::npos;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Whether the comment starting at the ";" at byte `at` would itself run as a statement.
bool ReadsAsStatement(std::string_view line, size_t at) {
    try {
        // The text after ';' is parsed on its own without an evaluator; any syntax error there
        // means it does not read as a statement.
        return Parser(line.substr(at + 1), nullptr).Parse().kind != Statement::Kind::Nothing;
    } catch (const ScriptError&) {
        return false;
    }
}

}  // namespace

Value NumberLiteral(const std::string& text) {
    Value value = Value::OfNumber(text, kLiteralNotation);
    // Interpreter::Shown tests this flag to print the value as the module writes it.
    value.literal = true;
    return value;
}

Statement ParseStatement(std::string_view line, const ChainEvaluator& evaluate) {
    Parser parser(line, &evaluate);
    Statement statement = parser.Parse();
    // npos means the line has no comment.
    size_t comment = parser.CommentAt();
    // Only a ';' glued to the character before it counts: "x = 1;y = 2" warns at column 6, one
    // past the ';' at byte 5, while "x = 1 ; y = 2" does not, and neither does a line starting
    // with ';'.
    bool follows = comment != std::string_view::npos && comment > 0 && !IsSpace(line[comment - 1]);
    if (follows && statement.kind != Statement::Kind::Nothing && ReadsAsStatement(line, comment)) {
        statement.statementLikeComment = static_cast<int>(comment) + 1;
    }
    return statement;
}

}  // namespace grox::command_line

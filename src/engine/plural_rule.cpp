// plural_rule.cpp: the parser and evaluator of a catalogue's plural expression.
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/catalogue.hpp"

namespace engine {

// One node of the expression: a number, the count n, or an operator over up to three operands.
struct PluralRule::Node {
    enum class Kind { Number, Count, Not, Binary, Choice };
    Kind kind = Kind::Number;
    unsigned long number = 0;
    // Views one of the literals in the parser's kLevels, not the parsed text, so the tree stays
    // valid after the expression string is gone.
    std::string_view op;  // the binary operator's text
    // Not uses a alone, Binary uses a and b as its left and right sides, and Choice uses a as the
    // test, b when it is nonzero and c when it is zero.
    std::shared_ptr<const Node> a, b, c;
};

namespace {

using Node = PluralRule::Node;
using NodePtr = std::shared_ptr<const Node>;

// A recursive-descent parser, one function per level of C's precedence.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // The whole text must be one expression: leftovers fail the parse, so "n != 1;" gives null
    // because of the semicolon, and so does an empty text.
    NodePtr whole() {
        NodePtr root = choice();
        skip_space();
        if (root == nullptr || at_ < text_.size()) {
            return nullptr;
        }
        return root;
    }

private:
    // Binary levels, loosest first.
    static constexpr std::string_view kLevels[][4] = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    // Must equal the number of rows in kLevels, since binary() hands over to unary() at this
    // level.
    static constexpr int kLevelCount = 6;
    // Deep enough for every rule gettext knows, shallow enough for any stack.
    static constexpr int kMostDepth = 64;

    void skip_space() {
        // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte
        // can be.
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
    }

    // Consumes the token only on a match; on a mismatch just the leading spaces are gone, so the
    // caller can try another token at the same place.
    bool take(std::string_view token) {
        skip_space();
        if (text_.substr(at_, token.size()) != token) {
            return false;
        }
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!")) {
            return false;
        }
        at_ += token.size();
        return true;
    }

    NodePtr choice() {
        // Parentheses and both branches of a choice come back through here, so nesting is counted
        // here. The failure returns leave depth_ raised, which is harmless because a null result
        // ends the whole parse.
        if (++depth_ > kMostDepth) {
            return nullptr;
        }
        NodePtr test = binary(0);
        if (test != nullptr && take("?")) {
            NodePtr yes = choice();
            if (yes == nullptr || !take(":")) {
                return nullptr;
            }
            // Recursing for the last branch makes chains group to the right: "a ? b : c ? d : e"
            // reads as "a ? b : (c ? d : e)".
            NodePtr no = choice();
            if (no == nullptr) {
                return nullptr;
            }
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Choice;
            node->a = test;
            node->b = yes;
            node->c = no;
            test = node;
        }
        --depth_;
        return test;
    }

    // Reads operands one level tighter and folds them in a loop, so equal operators group to the
    // left: "5 - 2 - 1" becomes (5 - 2) - 1 = 2.
    NodePtr binary(int level) {
        if (level == kLevelCount) {
            return unary();
        }
        NodePtr left = binary(level + 1);
        while (left != nullptr) {
            std::string_view found;
            for (std::string_view op : kLevels[level]) {
                // Short rows of kLevels are padded with empty views, which take() would match
                // anywhere.
                if (!op.empty() && take(op)) {
                    found = op;
                    break;
                }
            }
            if (found.empty()) {
                break;
            }
            NodePtr right = binary(level + 1);
            if (right == nullptr) {
                return nullptr;
            }
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Binary;
            node->op = found;
            node->a = left;
            node->b = right;
            left = node;
        }
        return left;
    }

    NodePtr unary() {
        if (take("!")) {
            // A run of "!" recurses without passing through choice(), so it needs its own depth
            // count.
            if (++depth_ > kMostDepth) {
                return nullptr;
            }
            NodePtr operand = unary();
            --depth_;
            if (operand == nullptr) {
                return nullptr;
            }
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            node->a = operand;
            return node;
        }
        if (take("(")) {
            // Restarts at the loosest level; the parentheses leave no node of their own.
            NodePtr inner = choice();
            return inner != nullptr && take(")") ? inner : nullptr;
        }
        skip_space();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Count;
            return node;
        }
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) {
            unsigned long value = 0;
            while (at_ < text_.size() &&
                   std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) {
                // Checked before each further digit, so the largest literal is 1000000009, which
                // fits even a 32-bit unsigned long.
                if (value > 100000000UL) {
                    return nullptr;
                }
                value = value * 10 + static_cast<unsigned long>(text_[at_] - '0');
                ++at_;
            }
            // The kind stays at its default, Number.
            auto node = std::make_shared<Node>();
            node->number = value;
            return node;
        }
        return nullptr;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

// Walks the tree bottom-up; comparisons and logical operators yield 1 or 0. For "n%10==1 &&
// n%100!=11", 21 gives 1 && 1 = 1, while 11 gives 1 && 0 = 0.
unsigned long evaluate_node(const Node& node, unsigned long n) {
    switch (node.kind) {
        case Node::Kind::Number:
            return node.number;
        case Node::Kind::Count:
            return n;
        case Node::Kind::Not:
            return evaluate_node(*node.a, n) == 0 ? 1 : 0;
        case Node::Kind::Choice:
            return evaluate_node(*node.a, n) != 0 ? evaluate_node(*node.b, n)
                                                  : evaluate_node(*node.c, n);
        case Node::Kind::Binary:
            break;
    }
    const unsigned long a = evaluate_node(*node.a, n);
    const std::string_view op = node.op;
    // The logical operators look at their right side only when C would.
    if (op == "||") {
        return a != 0 || evaluate_node(*node.b, n) != 0 ? 1 : 0;
    }
    if (op == "&&") {
        return a != 0 && evaluate_node(*node.b, n) != 0 ? 1 : 0;
    }
    const unsigned long b = evaluate_node(*node.b, n);
    if (op == "==")
        return a == b ? 1 : 0;
    if (op == "!=")
        return a != b ? 1 : 0;
    if (op == "<")
        return a < b ? 1 : 0;
    if (op == ">")
        return a > b ? 1 : 0;
    if (op == "<=")
        return a <= b ? 1 : 0;
    if (op == ">=")
        return a >= b ? 1 : 0;
    if (op == "+")
        return a + b;
    // Unsigned arithmetic wraps: with n = 0, "n - 1" is the largest unsigned long, not -1.
    if (op == "-")
        return a - b;
    if (op == "*")
        return a * b;
    // A zero divisor yields 0 here and for the remainder below, so no count can cause a division
    // by zero.
    if (op == "/")
        return b == 0 ? 0 : a / b;
    // Only "%" is left at this point; an operator added to kLevels needs its own case above or it
    // would be computed as a remainder.
    return b == 0 ? 0 : a % b;
}

}  // namespace

std::optional<PluralRule> PluralRule::parse(std::string_view expression) {
    NodePtr root = Parser(expression).whole();
    if (root == nullptr) {
        return std::nullopt;
    }
    PluralRule rule;
    rule.root_ = std::move(root);
    return rule;
}

PluralRule PluralRule::english() {
    // Dereferenced unchecked because this fixed text parses; it gives 0 for a count of 1 and 1 for
    // every other count, zero included.
    return *parse("n != 1");
}

unsigned long PluralRule::evaluate(unsigned long n) const {
    // A rule without a tree falls back to the same result as english(). Otherwise the expression's
    // raw value is returned, so the rule "n" gives n itself.
    return root_ != nullptr ? evaluate_node(*root_, n) : (n != 1 ? 1 : 0);
}

}  // namespace engine

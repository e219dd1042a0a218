#pragma once

#include <ostream>

// A hydraulic field of the channel state. It is a number, or one of the three
// non-numbers the solvers write: the blank value (not computable), the
// "Overflow" marker (solution beyond the search range, solved-for field only)
// and the Boolean false that a full pipe's Froude number holds. That false is
// numeric and reads as 0, so callers that take a number need not special-case it.

namespace hydrolark {

class Value {
  public:
    enum class Kind { Blank, Number, Overflow, False };

    constexpr Value() = default;
    constexpr Value(double number)
        : kind_(Kind::Number), number_(number) {}  // NOLINT: implicit by design

    static constexpr Value Blank() { return Value(); }
    static constexpr Value Overflow() { return Value(Kind::Overflow); }
    static constexpr Value False() { return Value(Kind::False); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isNumeric() const { return kind_ == Kind::Number || kind_ == Kind::False; }
    constexpr bool isBlank() const { return kind_ == Kind::Blank; }
    constexpr bool isOverflow() const { return kind_ == Kind::Overflow; }
    constexpr bool isFalse() const { return kind_ == Kind::False; }

    // The number; 0 for the Boolean false and for the non-numbers, which
    // callers are expected to have ruled out with isNumeric().
    constexpr double number() const { return kind_ == Kind::Number ? number_ : 0.0; }

    friend constexpr bool operator==(const Value& a, const Value& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::Number || a.number_ == b.number_);
    }

  private:
    constexpr explicit Value(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Blank;
    double number_ = 0.0;
};

// For test failure messages.
inline std::ostream& operator<<(std::ostream& os, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Blank:
            return os << "(blank)";
        case Value::Kind::Overflow:
            return os << "Overflow";
        case Value::Kind::False:
            return os << "(false)";
        case Value::Kind::Number:
            break;
    }
    return os << v.number();
}

}  // namespace hydrolark

/*
 * Checks an expression evaluator from whole formulas down to its parts: the results and exact
 * error texts of Compute, the math functions called directly, the splitting into words, and the
 * operator priorities. Most cases sit in tables run by a loop, so a new case is usually one more
 * row. The expected values pin the evaluator's own rules, which differ from C in places. Failures
 * are read through GetCalculatorErro, whose text outlives later successful calls. Tests that build
 * word lists call Enviroment first and delete the words themselves.
 */
#include <basekit/VeskCalculator.h>

#include <QMutex>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace VeskInterface;

namespace {

struct ValueCase {
    const char* formula;
    double value;
};

// Comparisons and logical operators bind tighter than arithmetic: 5-3>1 is 5-(3>1), so 4, and
// 1+1&&0 is 1+(1&&0), so 1. They also bind tighter than a function call, which makes abs(-5)>1 the
// abs of (-5)>1, so 0. The conditional binds tighter than plus, so 1?2:3+1 is (1?2:3)+1, so 3. It
// groups from the left: 1?0:1?2:3 becomes 0?2:3, so 3.
TEST(Compute, ValuesTable)
{
    // Spaces vanish before the split, so 1 2 reads as 12, and letter case is ignored. Hex numbers
    // are signed 32-bit values: 0xffffffff is -1, and 0x100000000, which no longer fits, also
    // gives -1. A leading ** is a square root, so **16*2 is 8.
    const ValueCase cases[] = {
        { "1+2*3", 7 },
        { "1+2*3-4/2", 5 },
        { "2*(3+4)", 14 },
        { "((2))", 2 },
        { "0x10+0x0f", 31 },
        { "1.5e+1*2", 30 },
        { "1+2>2", 1 },
        { "5-3>1", 4 },
        { "(5-3)>1", 1 },
        { "1<2<3", 1 },
        { "2>1&&3>2", 1 },
        { "1+1&&0", 1 },
        { "-3", -3 },
        { "2-3", -1 },
        { "2--3", 5 },
        { "--1", 1 },
        { "2*-3", -6 },
        { "6/-2", -3 },
        { "8/-2/2", -2 },
        { "-(2+3)*2", -10 },
        { "10/-(2+3)", -2 },
        { "-2>1", -1 },
        { "2=-1", 0 },
        { "1&&-1", 1 },
        { "abs(-5)>1", 0 },
        { "abs(-5)+1", 6 },
        { "sqrt(16)*2", 8 },
        { "**16*2", 8 },
        { "max(1,2)", 2 },
        { "min(1,2)", 1 },
        { "max((1?2:3),4)", 4 },
        { "abs((1?2:3))", 2 },
        { "1?2:3", 2 },
        { "0?2:3", 3 },
        { "1?2:3+1", 3 },
        { "1?2+1:3", 3 },
        { "1+1?2:3", 3 },
        { "(1)?2:3", 2 },
        { "1?0:1?2:3", 3 },
        { "1?0?5:6:7", 6 },
        { "1?abs(-2):pow(2,3)", 2 },
        { "0?abs(-2):pow(2,3)", 8 },
        { "1 2", 12 },
        { "0X1F+1", 32 },
        { " SIN(0) ", 0 },
        { "pow(2,10)", 1024 },
        { "2*abs(-3)+pow(2,10)", 1030 },
        { "5>1?2:3", 2 },
        { "0xffffffff", -1 },
        { "0x100000000", -1 },
        { "0x7fffffff", 2147483647 },
        { "0x00000000ff", 255 },
        { "1e+3", 1000 },
        { "7%3", 1 },
        { "1<<31", -2147483648.0 },
        { "6&3|8", 10 },
        { "6^3", 5 },
        { "~0", -1 },
        { "log10(100)", 2 },
        { "round(2.5)+round(-2.5)", 0 },
        { "ceil(1.2)+floor(1.8)", 3 },
        { "negate5", -5 },
        { "3!=3", 0 },
        { "3<>4", 1 },
    };
    for (const auto& c : cases) {
        // Starts false so that the check passes only if Compute sets it.
        bool ok = false;
        const double value = Compute(c.formula, ok);
        EXPECT_TRUE(ok) << c.formula << ": " << GetCalculatorErro();
        EXPECT_DOUBLE_EQ(value, c.value) << c.formula;
    }
}

struct ErrorCase {
    const char* formula;
    const char* error;
};

// An index of -1 means that an operator found too few operands. A minus sign after an operator is
// not accepted everywhere: 2>-1 fails this way, while 2=-1 in the value table gives 0.
TEST(Compute, ErrorTextsTable)
{
    // Invalid characters are located from zero, so the x in 12x+3 is at 2, while the conditional's
    // position counts from one. An exponent needs its sign, which is why 1e5 is refused and 1e+3
    // is not. Numbers in the argument list keep six significant digits.
    const ErrorCase cases[] = {
        { "2>-1", "compute failed. param index error. index:-1.the operator '>'" },
        { "7%-1", "compute failed. param index error. index:-1.the operator '%'" },
        { "1<<-1", "compute failed. param index error. index:-1.the operator '<<'" },
        { "~~1", "compute failed. param index error. index:-1.the operator '~'" },
        { "+5", "compute failed. param index error. index:-1.the operator '+'" },
        { "1++2", "compute failed. param index error. index:-1.the operator '+'" },
        { "2**3", "compute failed.the result is left." },
        { "max(1,2,3)", "the fun:max params count 3 error.real count 2. position 3." },
        { "max(1,)", "compute failed. param index error. index:-1.the operator 'max'" },
        { "abs()", "the fun:'abs' params is empty. position 3." },
        { "abs(1", "the fun:'abs' params is empty. position 3." },
        { "max(1,2", "build rpn failed. have error.the symbol '(' is error." },
        { "sin5", "the fun:sin are not start with '(',position 3." },
        { "max(1?2:3,4)", "the fun:max params count 1 error.real count 2. position 3." },
        { "abs(1?2:3)", "build rpn failed. have error.the symbol '(' is error." },
        { "?1:2", "the operator:'?' have no first param. position 1." },
        { "+?1:2", "the operator:'?' have no second param. position 2." },
        { "1)?2:3", "the operator:'?' are not closed. position 3." },
        { "1?2", "the operator:'?' have no third param. position 2." },
        { "1?2:", "the operator:'?' have no third param. position 2." },
        { "1?2:(3", "the operator:'?' have no third param. position 2." },
        { "1?:3", "compute failed. param index error. index:-1.the operator '?'" },
        { "(1+2", "build rpn failed. have error.the symbol '(' is error." },
        { "1+2)", "build rpn failed. have error. can't find symbol '('." },
        { "1,2", "build rpn failed. have error. can't find symbol '('." },
        { "(1,2)", "compute failed.the result is left." },
        { "2(3)", "compute failed.the result is left." },
        { "1:2", "compute failed.the result is left." },
        { "()", "compute failed.rpn is empty." },
        { "", "Expression is Empty." },
        { "  \t ", "Expression is Empty." },
        { "12x+3", "The characters:x are invalid.from 2 to 2" },
        { "1e5", "The characters:e are invalid.from 1 to 1" },
        { "1+x", "The characters:x are invalid.from 2 to end" },
        { "x", "The expression is invalid." },
        { "1/0", "compute failed.call mathfun failed. the operator '/'.args:'1,0'" },
        { "5%0.5", "compute failed.call mathfun failed. the operator '%'.args:'5,0.5'" },
        { "1234567/0", "compute failed.call mathfun failed. the operator '/'.args:'1.23457e+06,0'" },
    };
    for (const auto& c : cases) {
        bool ok = true;
        const double value = Compute(c.formula, ok);
        EXPECT_FALSE(ok) << c.formula;
        // A failed call returns 0, which is also a valid result, so only the flag tells the two
        // apart.
        EXPECT_EQ(value, 0.0) << c.formula;
        EXPECT_STREQ(GetCalculatorErro(), c.error) << c.formula;
    }
}

// A null formula is reported like an empty one. Results that are not finite count as success:
// sqrt(-1) gives NaN and log(0) gives minus infinity, both with the flag set to true.
TEST(Compute, NullAndSpecialResults)
{
    bool ok = true;
    Compute(nullptr, ok);
    EXPECT_FALSE(ok);
    EXPECT_STREQ(GetCalculatorErro(), "Expression is Empty.");
    EXPECT_TRUE(std::isnan(Compute("sqrt(-1)", ok)));
    EXPECT_TRUE(ok);
    const double v = Compute("log(0)", ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::isinf(v) && v < 0);
}

TEST(Compute, ErrorTextSurvivesSuccessAndIsCut)
{
    bool ok = true;
    Compute("1/0", ok);
    // Success does not clear the stored text, so a caller has to look at the flag before reading
    // it.
    Compute("1+1", ok);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(GetCalculatorErro(), "compute failed.call mathfun failed. the operator '/'.args:'1,0'");
    // The message quotes the 2000 invalid characters, so it would exceed the limit; only its first
    // 511 characters are kept.
    const std::string formula = "1+" + std::string(2000, 'q');
    Compute(formula.c_str(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::strlen(GetCalculatorErro()), 511u);
    EXPECT_EQ(std::string(GetCalculatorErro()).rfind("The characters:qqq", 0), 0u);
}

TEST(Compute, ParallelCallsAreSerialised)
{
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while threads run.
        // The counter is shared by reference, which holds because the threads are joined before it
        // goes out of scope.
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 200; ++i) {
                bool ok = false;
                const double v = Compute((std::to_string(t) + "+" + std::to_string(i)).c_str(), ok);
                // Exact comparison works here because sums up to 3+199 are whole numbers that a
                // double holds exactly.
                if (!ok || v != t + i)
                    ++wrong;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

struct MathCase {
    MathFun fun;
    QList<double> args;
    double expected;
};

TEST(MathFunctions, Table)
{
    const double nan = std::nan("");
    // Bit functions work on 32-bit integers: 3.9 is cut to 3, so 5 and 3 give 1, too large a value
    // stops at 2147483647, and NaN becomes 0. Mod takes the sign of the first argument. Its
    // smallest-integer case by -1 must give 0, though the plain C++ operation would overflow.
    // Shifting by 32 or more leaves 0, or -1 for a negative number shifted right. NaN counts as
    // true in logic, and Max and Min return their second argument when either one is NaN.
    const MathCase cases[] = {
        { BIT_AND, { 5, 3.9 }, 1 },
        { BIT_OR, { 4294967296.0, 0 }, 2147483647 },
        { BIT_NOT, { 0 }, -1 },
        { Mod, { -7, 3 }, -1 },
        { Mod, { 7, -3 }, 1 },
        { Mod, { 7, -1 }, 0 },
        { Mod, { -2147483648.0, -1 }, 0 },
        { BIT_LEFT, { 1, 31 }, -2147483648.0 },
        { BIT_LEFT, { 1, 32 }, 0 },
        { BIT_LEFT, { 1, -1 }, 0 },
        { BIT_RIGHT, { -8, 1 }, -4 },
        { BIT_RIGHT, { -8, 40 }, -1 },
        { BIT_RIGHT, { 8, 40 }, 0 },
        { Round, { 2.5 }, 3 },
        { Round, { -2.5 }, -3 },
        { Ternary, { 0, 1, 2 }, 2 },
        { Ternary, { -0.5, 1, 2 }, 1 },
        { Ternary, { nan, 1, 2 }, 1 },
        { AND, { nan, 1 }, 1 },
        { OR, { 0, nan }, 1 },
        { NotEqual, { nan, nan }, 1 },
        { Equal, { nan, nan }, 0 },
        { GreaterThan, { nan, 1 }, 0 },
        { Max, { nan, 2 }, 2 },
        { Min, { 1, nan }, nan },
        { BIT_AND, { nan, 7 }, 0 },
    };
    for (const auto& c : cases) {
        double result = 0;
        ASSERT_TRUE(c.fun(c.args, result));
        // NaN is unequal even to itself, so an equality check could not confirm it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result));
        else
            EXPECT_DOUBLE_EQ(result, c.expected);
    }
    double r = 0;
    ASSERT_TRUE(Atanh({ 0.5 }, r));
    EXPECT_NEAR(r, 0.5493061443, 1e-10);
    // Acosh is defined from 1 upwards; below that the call still succeeds and yields NaN.
    ASSERT_TRUE(Acosh({ 0.5 }, r));
    EXPECT_TRUE(std::isnan(r));
}

TEST(MathFunctions, RefusalsLeaveTheResultAlone)
{
    // The count is the exact number of arguments each function accepts.
    const struct {
        MathFun fun;
        int count;
    } all[] = {
        { Plus, 2 },
        { Minus, 2 },
        { Negate, 1 },
        { Mul, 2 },
        { Div, 2 },
        { Mod, 2 },
        { GreaterThan, 2 },
        { GreaterThanEqual, 2 },
        { LessrThan, 2 },
        { LessrThanEqual, 2 },
        { Equal, 2 },
        { NotEqual, 2 },
        { AND, 2 },
        { OR, 2 },
        { BIT_AND, 2 },
        { BIT_OR, 2 },
        { BIT_XOR, 2 },
        { BIT_NOT, 1 },
        { BIT_LEFT, 2 },
        { BIT_RIGHT, 2 },
        { Ternary, 3 },
        { Abs, 1 },
        { Max, 2 },
        { Min, 2 },
        { Pow, 2 },
        { Sqrt, 1 },
        { Ceil, 1 },
        { Floor, 1 },
        { Round, 1 },
        { Sin, 1 },
        { Cos, 1 },
        { Tan, 1 },
        { Asin, 1 },
        { Acos, 1 },
        { Atan, 1 },
        { Sinh, 1 },
        { Cosh, 1 },
        { Tanh, 1 },
        { Asinh, 1 },
        { Acosh, 1 },
        { Atanh, 1 },
        { Exp, 1 },
        { Log, 1 },
        { Log10, 1 },
    };
    for (const auto& f : all) {
        // Tries one argument too few and one too many, so a function of one argument sees an empty
        // list and then a pair.
        for (int n : { f.count - 1, f.count + 1 }) {
            QList<double> args;
            for (int i = 0; i < n; ++i)
                args << 0.5;
            // A marker value that shows whether a refusing function wrote to its output.
            double result = 42;
            EXPECT_FALSE(f.fun(args, result));
            EXPECT_EQ(result, 42);
        }
    }
    double result = 42;
    // Negative zero compares equal to zero, so it is refused as a divisor too. Mod refuses 0.5
    // because its divisor is cut to the integer 0.
    EXPECT_FALSE(Div({ 1, 0 }, result));
    EXPECT_FALSE(Div({ 1, -0.0 }, result));
    EXPECT_FALSE(Mod({ 7, 0.5 }, result));
    EXPECT_FALSE(Mod({ 7, 0 }, result));
    EXPECT_EQ(result, 42);
}

QStringList wordTexts(const QString& formula)
{
    Enviroment();
    QList<Word*> words;
    ExpressionToWords(formula, words);
    QStringList texts;
    for (Word* w : words)
        texts << w->text;
    // The list holds plain pointers that the caller must delete, which is done only after the
    // texts are copied.
    qDeleteAll(words);
    return texts;
}

TEST(Tokeniser, Words)
{
    // The longest name wins: log10 is one word and not log followed by 10. In 1e3 the e drops out
    // of the word list, leaving 1 and 3.
    EXPECT_EQ(wordTexts(QStringLiteral("log10(100)")), (QStringList { "log10", "(", "100", ")" }));
    EXPECT_EQ(wordTexts(QStringLiteral("asinh(0)")), (QStringList { "asinh", "(", "0", ")" }));
    EXPECT_EQ(wordTexts(QStringLiteral("1<=2")), (QStringList { "1", "<=", "2" }));
    EXPECT_EQ(wordTexts(QStringLiteral("negate5")), (QStringList { "negate", "5" }));
    EXPECT_EQ(wordTexts(QStringLiteral("1e+3")), (QStringList { "1e+3" }));
    EXPECT_EQ(wordTexts(QStringLiteral("1e3")), (QStringList { "1", "3" }));
    EXPECT_EQ(NumberWordValue(QStringLiteral("0x80000000")), -2147483648.0);
    EXPECT_EQ(NumberWordValue(QStringLiteral("1.5e+3")), 1500);
}

TEST(Tokeniser, InsertAndRemoveKeepPositions)
{
    Enviroment();
    QList<Word*> words;
    ExpressionToWords(QStringLiteral("1+2"), words);
    // The index is a variable because InsertWord can correct it in place, as the -5 case below
    // shows.
    int index = 2;
    InsertWord(words, index, QStringLiteral("("), WordMark);
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words.at(2)->text, QStringLiteral("("));
    // Positions and the previous and next links must be renewed for the words behind the change,
    // not just for the new word.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(words.at(i)->position, i);
    EXPECT_EQ(words.at(2)->previous, words.at(1));
    EXPECT_EQ(words.at(3)->previous, words.at(2));
    RemoveWord(words, index);
    ASSERT_EQ(words.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(words.at(i)->position, i);
    EXPECT_EQ(words.at(1)->next, words.at(2));
    // An index below the list is moved to 0 and written back, so the word goes to the front.
    index = -5;
    InsertWord(words, index, QStringLiteral("-"), WordOperator);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(words.first()->text, QStringLiteral("-"));
    EXPECT_EQ(words.at(1)->position, 1);
    // An index past the end appends, which makes the new word the fifth, at position 4.
    index = 99;
    InsertWord(words, index, QStringLiteral(")"), WordMark);
    EXPECT_EQ(words.last()->position, 4);
    // Unlike inserting, removing does not adjust an index outside the list: nothing happens and
    // the five words remain.
    index = 42;
    RemoveWord(words, index);
    EXPECT_EQ(words.size(), 5);
    qDeleteAll(words);
}

// A higher number binds tighter, so the comparison at 6 is taken before the sum at 0.
TEST(Priorities, Table)
{
    EXPECT_EQ(GetPriority(QStringLiteral("+")), 0);
    EXPECT_EQ(GetPriority(QStringLiteral("/")), 1);
    EXPECT_EQ(GetPriority(QStringLiteral("**")), 2);
    EXPECT_EQ(GetPriority(QStringLiteral("sin")), 4);
    EXPECT_EQ(GetPriority(QStringLiteral("?")), 4);
    EXPECT_EQ(GetPriority(QStringLiteral("||")), 5);
    EXPECT_EQ(GetPriority(QStringLiteral("<>")), 6);
    EXPECT_EQ(GetPriority(QStringLiteral("negate")), 7);
    EXPECT_EQ(GetPriority(QStringLiteral("|")), 8);
    // Plus and star have a meaning of their own in regular expressions, so each gets a backslash,
    // while the letters stay as they are.
    EXPECT_EQ(GetEscapeString(QStringLiteral("a+b*")), QStringLiteral("a\\+b\\*"));
}

} // namespace

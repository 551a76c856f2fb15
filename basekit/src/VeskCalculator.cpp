/*
 * Cuts a formula into words, orders them as a postfix list and folds that list down to one number.
 * Compute drives the whole run: it fills the operator table, has ExpressBuilder check, rewrite and
 * order the words, and gives the list to reduce, which calls the math functions through the table.
 * The table, its sorted copy and the error buffer are shared by the process, so one lock spans the
 * run. Operands and bracket markers belong to a builder, while operators on its lists point into
 * the table. A failing step returns false and ends the run.
 */
#include "basekit/VeskCalculator.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <mutex>

namespace VeskInterface {

namespace {

// Matched against text that parseSteps has lower-cased, so 0X1F arrives here as 0x1f.
const QRegularExpression hexNumberReg(QStringLiteral("0x[A-Fa-f0-9]+"));
// The exponent needs its sign: 2e+3 is one number, but in 2e3 no word covers the e and parseSteps
// refuses the formula.
const QRegularExpression scNumberReg(QStringLiteral("\\d+(\\.\\d+)?(E|e)(\\+|-)\\d+"));
// Digits must stand before the dot; in .5 the dot stays uncovered and the formula is refused.
const QRegularExpression numberReg(QStringLiteral("\\d+(\\.\\d+)?"));

// Not recursive: code that already holds it must not call Compute.
std::mutex g_Mutex;
// Static storage keeps the pointer given out by GetCalculatorErro valid; a message is cut to 511
// bytes plus the ending zero.
char g_strerroInfo[512] = {};

bool g_bEnviromentInit = false;
// Nodes of a std::map do not move, so pointers from FindOperator survive the adding of further
// entries.
std::map<QString, Operator_> g_mapOperators;
// The table's entries, longest symbol first, in the order the tokeniser
// tries them; made once with the table.
QList<Operator_> g_sortedOperators;

// The attribute lets the compiler check the arguments against the format text.
void setError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setError(const char* format, ...)
{
    std::memset(g_strerroInfo, 0, sizeof(g_strerroInfo));
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_strerroInfo, sizeof(g_strerroInfo), format, args);
    va_end(args);
}

// The returned array owns the bytes. Its constData() is good within the same full expression, or
// as long as the array is kept in a variable.
QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

// Converts an operand for the bit operators and "%": the fraction is cut towards zero (-2.7 gives
// -2) and values beyond the range stop at its ends.
qint32 toInt32(double value)
{
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

// Applies f to exactly one argument; with another count false makes reduce report a failed call.
template <typename F> bool unary(const QList<double>& args, double& result, F f)
{
    if (args.size() != 1)
        return false;
    // Whatever f returns counts as success, so the square root of -1 gives NaN and true.
    result = f(args.at(0));
    return true;
}

// The left operand becomes x: for 7/2, f gets x=7 and y=2.
template <typename F> bool binary(const QList<double>& args, double& result, F f)
{
    if (args.size() != 2)
        return false;
    result = f(args.at(0), args.at(1));
    return true;
}

// Derives the priority from the symbol, so a new operator also needs its line in GetPriority
// unless the default suits it. Adding a symbol again replaces its entry.
void addEntry(const QString& symbol, MathFun fun, int params, bool isFun)
{
    Operator_ entry;
    entry.setSymbol(symbol);
    entry.setMathFun(fun);
    entry.setParamCount(params);
    entry.setIsFun(isFun);
    entry.setPriority(GetPriority(symbol));
    g_mapOperators[symbol] = entry;
}

// Accepts null and answers false for it.
bool isMarkText(const Word* word, const char* text)
{
    return word && word->type == WordMark && word->text == QLatin1String(text);
}

// Rebuilds both links from the list order; wordPass appends words without linking them.
void relink(QList<Word*>& words)
{
    for (int i = 0; i < words.size(); ++i) {
        words[i]->previous = i > 0 ? words[i - 1] : nullptr;
        words[i]->next = i + 1 < words.size() ? words[i + 1] : nullptr;
    }
}

// One pass of the tokeniser: every match of the pattern becomes a word
// unless an existing word already covers its start.
template <typename Finder> void wordPass(const QString& text, QList<Word*>& words, WordType kind, Finder find)
{
    int offset = 0;
    while (offset <= text.size()) {
        int p = -1;
        int n = 0;
        QString matched;
        // An empty match would leave the offset where it is and loop for good, so it ends the pass
        // like a missing match.
        if (!find(offset, p, n, matched) || n <= 0)
            return;
        bool decided = false;
        for (Word* word : words) {
            const int wordLength = word->text.size();
            // The match starts strictly inside a word: in "asinh" the "sin" at 1 lies within the
            // word at 0 of length 5 and is dropped.
            if (!word->text.isEmpty() && word->position < p && p < word->position + wordLength) {
                decided = true;
                break;
            }
            // Both start at the same place, so the longer text wins: "log" at 0 leaves an existing
            // "log10" as it is.
            if (word->position == p) {
                if (n > wordLength) {
                    word->text = matched;
                    word->type = kind;
                }
                decided = true;
                break;
            }
        }
        if (!decided) {
            auto* word = new Word;
            word->text = matched;
            word->type = kind;
            word->position = p;
            words.append(word);
        }
        // Continues behind the match whether it was kept or dropped.
        offset = p + n;
    }
}

void regexPass(const QString& text, QList<Word*>& words, const QRegularExpression& pattern, WordType kind)
{
    // Searching the full text from an offset, not a cut copy, makes the captured start a position
    // in the whole formula.
    wordPass(text, words, kind, [&](int offset, int& p, int& n, QString& matched) {
        const QRegularExpressionMatch match = pattern.match(text, offset);
        if (!match.hasMatch())
            return false;
        p = match.capturedStart();
        n = match.capturedLength();
        matched = match.captured();
        return true;
    });
}

void literalPass(const QString& text, QList<Word*>& words, const QString& symbol, WordType kind)
{
    wordPass(text, words, kind, [&](int offset, int& p, int& n, QString& matched) {
        p = text.indexOf(symbol, offset);
        if (p < 0)
            return false;
        n = symbol.size();
        matched = symbol;
        return true;
    });
}

// Six significant digits are enough here, as the text only goes into the message of a failed call.
QString joinValues(const QList<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'g', 6);
    return parts.join(QLatin1Char(','));
}

} // namespace

// ---- Stack objects ----

IStackObject::~IStackObject() = default;

void IStackObject::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
}

QString IStackObject::Symbol() const
{
    return m_symbol;
}

int IStackObject::Type() const
{
    return m_type;
}

Operand_::Operand_()
{
    // reduce accepts only this type as an argument or as the final result.
    m_type = 1;
}

double Operand_::Value() const
{
    return m_value;
}

void Operand_::setValue(const double& value)
{
    m_value = value;
}

Operator_::Operator_()
{
    // clear() skips this type, because the objects on its lists are table entries.
    m_type = 0;
}

int Operator_::Priority() const
{
    return m_priority;
}

void Operator_::setPriority(const int& priority)
{
    m_priority = priority;
}

int Operator_::ParamCount() const
{
    return m_paramCount;
}

void Operator_::setParamCount(const int& count)
{
    m_paramCount = count;
}

bool Operator_::IsFun() const
{
    return m_isFun;
}

void Operator_::setIsFun(const bool& isFun)
{
    m_isFun = isFun;
}

MathFun Operator_::mathFun() const
{
    return m_mathFun;
}

void Operator_::setMathFun(MathFun fun)
{
    m_mathFun = fun;
}

GroupOperator_::GroupOperator_()
{
    // The symbol appears in the message about a bracket left open.
    m_symbol = QStringLiteral("(");
    m_type = 2;
}

// ---- Math functions ----

bool Plus(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x + y; });
}

bool Minus(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x - y; });
}

bool Negate(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return -x; });
}

bool Mul(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x * y; });
}

// A divisor of 0.0 or -0.0 is refused, so 1/0 makes Compute fail instead of giving infinity.
bool Div(const QList<double>& a, double& r)
{
    if (a.size() != 2 || a.at(1) == 0.0)
        return false;
    r = a.at(0) / a.at(1);
    return true;
}

// Works on whole numbers: 7.9%3 becomes 7%3 and gives 1. The sign follows the left operand, so -7
// and 3 give -1.
bool Mod(const QList<double>& a, double& r)
{
    if (a.size() != 2)
        return false;
    const qint32 x = toInt32(a.at(0));
    const qint32 y = toInt32(a.at(1));
    // Tested after the conversion, so a divisor of 0.5 becomes 0 and is refused too.
    if (y == 0)
        return false;
    // The smallest qint32 divided by -1 overflows, which is undefined for "%" as well; the
    // remainder by -1 is 0 for any value.
    r = y == -1 ? 0.0 : double(x % y);
    return true;
}

bool GreaterThan(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x > y ? 1.0 : 0.0; });
}

bool GreaterThanEqual(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x >= y ? 1.0 : 0.0; });
}

bool LessrThan(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x < y ? 1.0 : 0.0; });
}

bool LessrThanEqual(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x <= y ? 1.0 : 0.0; });
}

// Compares the doubles exactly, without tolerance: a computed 0.1+0.2 does not equal 0.3.
bool Equal(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x == y ? 1.0 : 0.0; });
}

// Built on == so that NaN counts as different from every value, itself included.
bool NotEqual(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x == y ? 0.0 : 1.0; });
}

// Both operands are computed before the call, so nothing is skipped: 0&&(1/0) fails on the
// division.
bool AND(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return (x != 0.0 && y != 0.0) ? 1.0 : 0.0; });
}

bool OR(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return (x != 0.0 || y != 0.0) ? 1.0 : 0.0; });
}

// Operands are cut to 32-bit integers first: 6.9&3 works on 6 and 3 and gives 2.
bool BIT_AND(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return double(toInt32(x) & toInt32(y)); });
}

bool BIT_OR(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return double(toInt32(x) | toInt32(y)); });
}

bool BIT_XOR(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return double(toInt32(x) ^ toInt32(y)); });
}

// Flips all 32 bits of the signed value, so ~5 gives -6.
bool BIT_NOT(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return double(~toInt32(x)); });
}

bool BIT_LEFT(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) {
        // Only the low eight bits of the count matter: 256 shifts by 0, and -1 becomes 255.
        const unsigned count = static_cast<quint32>(toInt32(y)) & 0xFFu;
        // C++ leaves shifts by the full width or more undefined, so the result with all bits
        // shifted out is given directly.
        if (count >= 32)
            return 0.0;
        // Shifting the unsigned value avoids signed overflow; 1<<31 then reads back as
        // -2147483648.
        return double(static_cast<qint32>(static_cast<quint32>(toInt32(x)) << count));
    });
}

bool BIT_RIGHT(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) {
        const unsigned count = static_cast<quint32>(toInt32(y)) & 0xFFu;
        const qint32 value = toInt32(x);
        // A large count leaves only copies of the sign bit: -1 for a negative value, otherwise 0.
        if (count >= 32)
            return value < 0 ? -1.0 : 0.0;
        return double(value >> count);
    });
}

// Chooses between two finished values. Both branches have been computed by then, so 1?2:(1/0)
// fails although the first branch is the chosen one.
bool Ternary(const QList<double>& a, double& r)
{
    if (a.size() != 3)
        return false;
    r = a.at(0) != 0.0 ? a.at(1) : a.at(2);
    return true;
}

bool Abs(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::fabs(x); });
}

// A comparison with NaN is false, so y is returned if either side is NaN: max of NaN and 3 is 3,
// while max of 3 and NaN is NaN.
bool Max(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x > y ? x : y; });
}

bool Min(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return x < y ? x : y; });
}

bool Pow(const QList<double>& a, double& r)
{
    return binary(a, r, [](double x, double y) { return std::pow(x, y); });
}

bool Sqrt(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::sqrt(x); });
}

bool Ceil(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::ceil(x); });
}

bool Floor(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::floor(x); });
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
bool Round(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::round(x); });
}

// Angles are in radians, here and in the other trigonometric functions.
bool Sin(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::sin(x); });
}

bool Cos(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::cos(x); });
}

bool Tan(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::tan(x); });
}

bool Asin(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::asin(x); });
}

bool Acos(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::acos(x); });
}

bool Atan(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::atan(x); });
}

bool Sinh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::sinh(x); });
}

bool Cosh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::cosh(x); });
}

bool Tanh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::tanh(x); });
}

bool Asinh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::log(x + std::sqrt(x * x + 1.0)); });
}

// Defined from 1 upwards: for 0.5 the root is taken of -0.75, and the NaN is passed on as a
// successful result.
bool Acosh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::log(x + std::sqrt(x * x - 1.0)); });
}

// At x=1 the quotient is 2/0, which gives infinity and still returns true.
bool Atanh(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); });
}

bool Exp(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::exp(x); });
}

// The natural logarithm; Log10 has base 10. An argument of 0 gives minus infinity, not a failure.
bool Log(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::log(x); });
}

bool Log10(const QList<double>& a, double& r)
{
    return unary(a, r, [](double x) { return std::log10(x); });
}

// ---- Table and tokeniser ----

int GetPriority(QString symbol)
{
    // A larger number binds tighter. In 2+3*4 the "*" (1) arrives above the waiting "+" (0), so
    // "+" stays on the stack and the result is 14.
    if (symbol == QLatin1String("+") || symbol == QLatin1String("-"))
        return 0;
    if (symbol == QLatin1String("*") || symbol == QLatin1String("/"))
        return 1;
    if (symbol == QLatin1String("**"))
        return 2;
    if (symbol == QLatin1String("&&") || symbol == QLatin1String("||"))
        return 5;
    if (symbol == QLatin1String("=") || symbol == QLatin1String("!=") || symbol == QLatin1String("<>"))
        return 6;
    if (symbol == QLatin1String(">") || symbol == QLatin1String(">=") || symbol == QLatin1String("<")
        || symbol == QLatin1String("<=") || symbol == QLatin1String("negate"))
        return 7;
    if (symbol == QLatin1String("^") || symbol == QLatin1String("&") || symbol == QLatin1String("<<")
        || symbol == QLatin1String(">>") || symbol == QLatin1String("~") || symbol == QLatin1String("%")
        || symbol == QLatin1String("|"))
        return 8;
    // The functions and "?" end up here. In 5>1?2:3 the ">" (7) is therefore finished before "?"
    // (4) is stacked, and the condition is 5>1.
    return 4;
}

QString GetEscapeString(QString text)
{
    return QRegularExpression::escape(text);
}

void Enviroment()
{
    // A second run would append each entry to g_sortedOperators again.
    if (g_bEnviromentInit)
        return;
    g_bEnviromentInit = true;
    addEntry(QStringLiteral("+"), Plus, 2, false);
    addEntry(QStringLiteral("-"), Minus, 2, false);
    // The sign form of "-": buildPostfix looks it up under this name when no left operand precedes
    // the minus.
    addEntry(QStringLiteral("negate"), Negate, 1, false);
    addEntry(QStringLiteral("*"), Mul, 2, false);
    addEntry(QStringLiteral("/"), Div, 2, false);
    addEntry(QStringLiteral("%"), Mod, 2, false);
    addEntry(QStringLiteral(">="), GreaterThanEqual, 2, false);
    addEntry(QStringLiteral(">"), GreaterThan, 2, false);
    addEntry(QStringLiteral("<="), LessrThanEqual, 2, false);
    addEntry(QStringLiteral("<"), LessrThan, 2, false);
    addEntry(QStringLiteral("!="), NotEqual, 2, false);
    addEntry(QStringLiteral("<>"), NotEqual, 2, false);
    addEntry(QStringLiteral("="), Equal, 2, false);
    addEntry(QStringLiteral("&&"), AND, 2, false);
    addEntry(QStringLiteral("||"), OR, 2, false);
    addEntry(QStringLiteral("|"), BIT_OR, 2, false);
    addEntry(QStringLiteral("&"), BIT_AND, 2, false);
    addEntry(QStringLiteral("~"), BIT_NOT, 1, false);
    addEntry(QStringLiteral("^"), BIT_XOR, 2, false);
    addEntry(QStringLiteral("**"), Sqrt, 1, false);
    addEntry(QStringLiteral("<<"), BIT_LEFT, 2, false);
    addEntry(QStringLiteral(">>"), BIT_RIGHT, 2, false);
    addEntry(QStringLiteral("pow"), Pow, 2, true);
    addEntry(QStringLiteral("abs"), Abs, 1, true);
    addEntry(QStringLiteral("ceil"), Ceil, 1, true);
    addEntry(QStringLiteral("floor"), Floor, 1, true);
    addEntry(QStringLiteral("sqrt"), Sqrt, 1, true);
    addEntry(QStringLiteral("sin"), Sin, 1, true);
    addEntry(QStringLiteral("cos"), Cos, 1, true);
    addEntry(QStringLiteral("tan"), Tan, 1, true);
    addEntry(QStringLiteral("asin"), Asin, 1, true);
    addEntry(QStringLiteral("acos"), Acos, 1, true);
    addEntry(QStringLiteral("atan"), Atan, 1, true);
    addEntry(QStringLiteral("asinh"), Asinh, 1, true);
    addEntry(QStringLiteral("acosh"), Acosh, 1, true);
    addEntry(QStringLiteral("atanh"), Atanh, 1, true);
    addEntry(QStringLiteral("sinh"), Sinh, 1, true);
    addEntry(QStringLiteral("cosh"), Cosh, 1, true);
    addEntry(QStringLiteral("tanh"), Tanh, 1, true);
    addEntry(QStringLiteral("exp"), Exp, 1, true);
    addEntry(QStringLiteral("log"), Log, 1, true);
    addEntry(QStringLiteral("log10"), Log10, 1, true);
    addEntry(QStringLiteral("max"), Max, 2, true);
    addEntry(QStringLiteral("min"), Min, 2, true);
    addEntry(QStringLiteral("round"), Round, 1, true);
    // Takes the condition and two branches. ":" has no entry, because checkTernary turns it into a
    // bracket.
    addEntry(QStringLiteral("?"), Ternary, 3, false);
    // The map yields its symbols in key order and the sort is stable, so symbols of equal length
    // are tried in a fixed order.
    for (const auto& entry : g_mapOperators)
        g_sortedOperators.append(entry.second);
    SortOperatorDesc(g_sortedOperators);
}

// The entry is the shared one: a change made through the pointer affects later formulas too.
Operator_* FindOperator(const QString& symbol)
{
    const auto it = g_mapOperators.find(symbol);
    return it == g_mapOperators.end() ? nullptr : &it->second;
}

bool sortOperatorDescCondition(Operator_& a, Operator_& b)
{
    return a.Symbol().size() > b.Symbol().size();
}

// Longest first is needed by wordPass. If "sin" ran before "asinh", it would take position 1,
// "asinh" would then be added at 0, and the overlapping words would fail the position check in
// parseSteps.
void SortOperatorDesc(QList<Operator_>& list)
{
    std::stable_sort(list.begin(), list.end(),
        [](const Operator_& a, const Operator_& b) { return a.Symbol().size() > b.Symbol().size(); });
}

bool sortWordCondition(Word* a, Word* b)
{
    return a->position < b->position;
}

void SortWords(QList<Word*>& words)
{
    std::stable_sort(words.begin(), words.end(), sortWordCondition);
    relink(words);
}

void ExpressionToWords(QString expression, QList<Word*>& words)
{
    // Hex goes before the exponent form: in 0x1e+5 the hex word covers 0 to 3, so the later match
    // 1e+5 at 2 is dropped and the formula means 30+5.
    regexPass(expression, words, hexNumberReg, WordNumber);
    // Goes before the operators so that the "+" in 2e+3 lies inside a word and is not taken as an
    // addition.
    regexPass(expression, words, scNumberReg, WordNumber);
    for (const Operator_& entry : qAsConst(g_sortedOperators))
        literalPass(expression, words, entry.Symbol(), entry.IsFun() ? WordFunction : WordOperator);
    for (const char* mark : { "(", ")", ",", ":" })
        literalPass(expression, words, QLatin1String(mark), WordMark);
    // Plain numbers come last, when the digits of log10 or 1.5e+3 are already covered.
    regexPass(expression, words, numberReg, WordNumber);
    // The passes append words in the order they find them; everything after this relies on the
    // order in the text.
    SortWords(words);
}

// Puts a new word in front of the one at index and keeps links and positions consistent, which the
// rewriting steps of ExpressBuilder depend on.
void InsertWord(QList<Word*>& words, int& index, const QString& text, const WordType& kind)
{
    auto* word = new Word;
    word->text = text;
    word->type = kind;
    // An index at or past the end appends; the position is then the total length of the existing
    // words.
    if (index >= words.size()) {
        int position = 0;
        for (const Word* w : words)
            position += w->text.size();
        word->position = position;
        word->previous = words.isEmpty() ? nullptr : words.last();
        if (word->previous)
            word->previous->next = word;
        words.append(word);
        return;
    }
    // index is the caller's variable, so the caller sees the corrected value.
    if (index < 0)
        index = 0;
    Word* at = words.at(index);
    word->position = at->position;
    word->previous = at->previous;
    word->next = at;
    if (at->previous)
        at->previous->next = word;
    at->previous = word;
    words.insert(index, word);
    // Shifts the words behind by the new length; otherwise buildPostfix would find a gap or an
    // overlap.
    for (int i = index + 1; i < words.size(); ++i)
        words[i]->position += text.size();
}

// Deletes the word and moves those behind it back by its length. Pointers to it held elsewhere
// dangle afterwards; an index outside the list does nothing.
void RemoveWord(QList<Word*>& words, int& index)
{
    if (index < 0 || index >= words.size())
        return;
    Word* word = words.takeAt(index);
    for (int i = index; i < words.size(); ++i)
        words[i]->position -= word->text.size();
    if (word->previous)
        word->previous->next = word->next;
    if (word->next)
        word->next->previous = word->previous;
    delete word;
}

double NumberWordValue(const QString& text)
{
    const QRegularExpressionMatch hex = hexNumberReg.match(text);
    // The hex pattern must cover the whole word, not just a part of it.
    if (hex.hasMatch() && hex.capturedStart() == 0 && hex.capturedLength() == text.size()) {
        bool ok = false;
        const qulonglong value = text.mid(2).toULongLong(&ok, 16);
        // More than 32 bits does not fit: 0x100000000 gives -1.
        if (!ok || value > 0xFFFFFFFFull)
            return -1.0;
        // The 32 bits are read as a signed number, so 0x10 is 16 and 0xFFFFFFFF is -1.
        return double(static_cast<qint32>(static_cast<quint32>(value)));
    }
    return text.toDouble();
}

// ---- Builder ----

ExpressBuilder::~ExpressBuilder()
{
    clear();
}

// Frees operands, markers and words, including what a failed Parse left half done. Type 0 entries
// belong to the table; deleting one would break all later formulas.
void ExpressBuilder::clear()
{
    for (IStackObject* object : qAsConst(m_stack)) {
        if (object->Type() != 0)
            delete object;
    }
    for (IStackObject* object : qAsConst(m_rpn)) {
        if (object->Type() != 0)
            delete object;
    }
    qDeleteAll(m_words);
    m_stack.clear();
    m_rpn.clear();
    m_words.clear();
}

bool ExpressBuilder::Parse(const QString& expression)
{
    // Exceptions derived from std::exception become an ordinary failure with a message.
    try {
        return parseSteps(expression);
    } catch (const std::exception& error) {
        setError("build rpn failed. exception:%s", error.what());
        return false;
    }
}

bool ExpressBuilder::parseSteps(const QString& expression)
{
    clear();
    if (expression.isEmpty()) {
        setError("Expression is Empty.");
        return false;
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    QString text = expression;
    // White space goes everywhere, even within a number: "1 0" is read as 10. Positions in
    // messages count in this shortened text.
    text.remove(whiteSpace);
    text = text.toLower();
    if (text.isEmpty()) {
        setError("Expression is Empty.");
        return false;
    }
    ExpressionToWords(text, m_words);
    if (m_words.isEmpty()) {
        setError("The expression is invalid.");
        return false;
    }
    int expected = 0;
    for (const Word* word : qAsConst(m_words)) {
        // The words must cover the text without gap or overlap. In "2$3" the second word starts at
        // 2 while 1 is expected, so "$" is reported from 1 to 1.
        if (word->position != expected) {
            const int last = word->position - 1;
            const QString gap = last >= expected ? text.mid(expected, last - expected + 1) : QString();
            setError("The characters:%s are invalid.from %d to %d", local(gap).constData(), expected, last);
            return false;
        }
        expected += word->text.size();
    }
    // Catches unknown characters after the last word, which the loop cannot see.
    if (expected != text.size()) {
        setError(
            "The characters:%s are invalid.from %d to end", local(text.mid(expected)).constData(), expected);
        return false;
    }
    // Both checks also prepare the words: checkFun marks function brackets, and checkTernary
    // replaces each ":" with brackets.
    if (!checkFun() || !checkTernary())
        return false;
    // Must follow checkTernary. With 1?2:-3 already rewritten to 1?2:-1*3, the second branch would
    // end at the 1 and "*3" would multiply the whole choice, giving 6 instead of 2.
    rewriteMinus();
    return buildPostfix();
}

// Checks for each function that "(" follows, that its closing bracket is found and that the number
// of arguments matches the table. Nested functions get their own turn in the outer loop.
bool ExpressBuilder::checkFun()
{
    for (int f = 0; f < m_words.size(); ++f) {
        Word* fun = m_words.at(f);
        if (fun->type != WordFunction)
            continue;
        const QByteArray name = local(fun->text);
        const int position = fun->position + fun->text.size();
        if (f + 1 >= m_words.size() || !isMarkText(m_words.at(f + 1), "(")) {
            setError("the fun:%s are not start with '(',position %d.", name.constData(), position);
            return false;
        }
        const int open = f + 1;
        // With its closing partner marked below, buildPostfix pushes two markers here and pops two
        // there.
        m_words.at(open)->isDouble = true;
        QString last;
        bool haveLast = false;
        // Nesting is tracked by depth and the last bracket together: directly inside the
        // function's brackets, depth is 0 after "(" or -1 after ")". In max(1,min(2,3)) the inner
        // "(" makes depth -1 and the last ")" brings it back to 0.
        int depth = -1;
        int end = -1;
        int lastMark = open;
        QList<int> separators;
        for (int i = open; i < m_words.size(); ++i) {
            Word* word = m_words.at(i);
            if (word->type != WordMark)
                continue;
            lastMark = i;
            if (!haveLast) {
                last = word->text;
                haveLast = true;
                depth = 0;
                continue;
            }
            if (word->text == QLatin1String(",")) {
                // Counts only commas at the function's own level. In max(1,min(2,3)) the second
                // comma is met at depth -1 after "(", so max has one separator and two arguments.
                if ((depth == 0 && last == QLatin1String("(")) || (depth == -1 && last == QLatin1String(")")))
                    separators.append(i);
                continue;
            }
            // Only a repeated bracket changes the depth; switching from "(" to ")" is recorded
            // through last alone.
            if (word->text == last) {
                if (last == QLatin1String("("))
                    --depth;
                else if (last == QLatin1String(")"))
                    ++depth;
            }
            last = word->text;
            if (depth == 0) {
                word->isDouble = true;
                end = i;
                break;
            }
        }
        if (end < 0) {
            if (depth != 0) {
                setError("the fun:%s are not close. position %d.", name.constData(), position);
                return false;
            }
            end = lastMark;
        }
        // One more than the separators, so "abs()" also counts as one argument and is left to the
        // check below.
        const int count = separators.size() + 1;
        Operator_* entry = FindOperator(fun->text);
        const int expectedCount = entry ? entry->ParamCount() : 0;
        if (count != expectedCount) {
            setError("the fun:%s params count %d error.real count %d. position %d.", name.constData(), count,
                expectedCount, position);
            return false;
        }
        // Needs at least one word that is no mark between the brackets. A single missing argument,
        // as in pow(2,), passes here and is found by reduce, where pow has too few operands.
        bool filled = false;
        for (int i = open + 1; i < end && !filled; ++i)
            filled = m_words.at(i)->type != WordMark;
        if (!filled) {
            setError("the fun:'%s' params is empty. position %d.", name.constData(), position);
            return false;
        }
    }
    return true;
}

// Rewrites each choice so that the operator stack can treat "?" as an operator with three
// operands: 5>1?2:3 becomes 5>1?(2)(3), which later gives the postfix list 5 1 > 2 3 ?.
bool ExpressBuilder::checkTernary()
{
    // Collected first, because the loop below inserts words into the list it would be walking.
    QList<Word*> questions;
    for (Word* word : qAsConst(m_words)) {
        if (word->type == WordOperator && word->text == QLatin1String("?"))
            questions.append(word);
    }
    for (Word* q : qAsConst(questions)) {
        // Looked up anew for each "?", as brackets inserted for earlier ones have moved it.
        int qi = m_words.indexOf(q);
        const int position = q->position + 1;
        // The condition: a number, or a bracketed term.
        if (qi == 0) {
            setError("the operator:'?' have no first param. position %d.", position);
            return false;
        }
        Word* before = m_words.at(qi - 1);
        if (isMarkText(before, ")")) {
            // Walks back from the ")" before "?", counted as -1, until its "(" brings the sum to
            // 0.
            int counter = -1;
            int i = qi - 2;
            for (; i >= 0; --i) {
                if (isMarkText(m_words.at(i), ")"))
                    --counter;
                else if (isMarkText(m_words.at(i), "("))
                    ++counter;
                if (counter == 0)
                    break;
            }
            if (i < 0) {
                setError("the operator:'?' are not closed. position %d.", position);
                return false;
            }
        } else if (before->type != WordNumber) {
            setError("the operator:'?' have no second param. position %d.", position);
            return false;
        }
        // The ":" that belongs to this "?".
        int colon = -1;
        {
            // Each further "?" claims one ":" for itself. In 1?0?3:4:5 the count goes -1, -2, -1,
            // 0, so the first "?" gets the second colon.
            int counter = -1;
            for (int i = qi + 1; i < m_words.size(); ++i) {
                Word* w = m_words.at(i);
                if (w->type == WordOperator && w->text == QLatin1String("?"))
                    --counter;
                else if (isMarkText(w, ":"))
                    ++counter;
                if (counter == 0) {
                    colon = i;
                    break;
                }
            }
        }
        if (colon < 0) {
            setError("the operator:'?' have no third param. position %d.", position);
            return false;
        }
        int at = qi + 1;
        InsertWord(m_words, at, QStringLiteral("("), WordMark);
        // The "(" went in before the colon and moved it by one; the ")" below does the same.
        ++colon;
        at = colon;
        InsertWord(m_words, at, QStringLiteral(")"), WordMark);
        ++colon;
        // Reuses the colon word for the second bracket; both texts are one character long, so no
        // position changes.
        m_words.at(colon)->text = QStringLiteral("(");

        // End of the second branch.
        const int w = colon + 1;
        if (w >= m_words.size()) {
            setError("the operator:'?' have no third param. position %d.", position);
            return false;
        }
        // Index of the ")" that closes the bracket at openIndex, or -1 when it stays open.
        auto closing = [this](int openIndex) {
            int counter = -1;
            for (int i = openIndex + 1; i < m_words.size(); ++i) {
                if (isMarkText(m_words.at(i), "("))
                    --counter;
                else if (isMarkText(m_words.at(i), ")"))
                    ++counter;
                if (counter == 0)
                    return i;
            }
            return -1;
        };
        int branchEnd = -1;
        Word* first = m_words.at(w);
        // A function as second branch reaches to the end of its argument list, so the inserted
        // brackets enclose name and arguments.
        if (first->type == WordFunction) {
            if (w + 1 < m_words.size() && isMarkText(m_words.at(w + 1), "("))
                branchEnd = closing(w + 1);
        } else if (isMarkText(first, "(")) {
            branchEnd = closing(w);
        } else {
            // An unbracketed branch ends at its first number. Operators before it are passed over,
            // which keeps the sign of -3 inside; 1?2:3+4 becomes 1?(2)(3)+4 and gives 6.
            for (int i = w; i < m_words.size(); ++i) {
                if (m_words.at(i)->type == WordNumber) {
                    branchEnd = i;
                    break;
                }
            }
        }
        if (branchEnd < 0) {
            setError("the operator:'?' have no third param. position %d.", position);
            return false;
        }
        at = branchEnd + 1;
        InsertWord(m_words, at, QStringLiteral(")"), WordMark);
    }
    return true;
}

// Replaces a minus by a multiplication with 1: 5-3 becomes 5-1*3, and -abs(3) becomes -1*abs(3).
// Without it, negate (7) would leave the stack when abs (4) arrives, before its operand is in the
// list.
void ExpressBuilder::rewriteMinus()
{
    // A snapshot: minus words inserted below are not in it, so they are not rewritten again.
    QList<Word*> minuses;
    for (Word* word : qAsConst(m_words)) {
        if (word->type == WordOperator && word->text == QLatin1String("-"))
            minuses.append(word);
    }
    for (Word* minus : qAsConst(minuses)) {
        int index = m_words.indexOf(minus);
        // After a division the plain rewriting would change the value: 6/-3 would become 6/-1*3,
        // which is -18. Moving the sign in front gives 6*-1/3, which is -2.
        if (index > 0 && m_words.at(index - 1)->type == WordOperator
            && m_words.at(index - 1)->text == QLatin1String("/")) {
            int at = index - 1;
            InsertWord(m_words, at, QStringLiteral("*"), WordOperator);
            at = index;
            InsertWord(m_words, at, QStringLiteral("-"), WordOperator);
            at = index + 1;
            InsertWord(m_words, at, QStringLiteral("1"), WordNumber);
            // Three words were inserted in front, so the old minus now sits at index + 3; the "/"
            // before it stays.
            int old = index + 3;
            RemoveWord(m_words, old);
        } else {
            int at = index + 1;
            InsertWord(m_words, at, QStringLiteral("1"), WordNumber);
            at = index + 2;
            InsertWord(m_words, at, QStringLiteral("*"), WordOperator);
        }
    }
}

// Moves operators to the postfix list down to the nearest marker and removes that marker. Finding
// none means a ")" or "," without its "(".
bool ExpressBuilder::popToMarker()
{
    while (!m_stack.isEmpty()) {
        IStackObject* top = m_stack.pop();
        if (top->Type() == 2) {
            // Popped and not put on the other list, the marker is out of reach of clear().
            delete top;
            return true;
        }
        m_rpn.append(top);
    }
    setError("build rpn failed. have error. can't find symbol '('.");
    return false;
}

// Orders the words with an operator stack: numbers go straight to the list, operators wait for
// their right operands, and brackets limit how far waiting operators are released. On failure the
// half-built lists stay until clear().
bool ExpressBuilder::buildPostfix()
{
    int expected = 0;
    for (int i = 0; i < m_words.size(); ++i) {
        Word* word = m_words.at(i);
        // Confirms that the rewriting steps kept the positions in step with the word lengths.
        if (word->position != expected) {
            setError(
                "near by charters:'%s' have error. position %d.", local(word->text).constData(), expected);
            return false;
        }
        expected += word->text.size();
        switch (word->type) {
        case WordNumber: {
            auto* operand = new Operand_;
            operand->setSymbol(word->text);
            operand->setValue(NumberWordValue(word->text));
            m_rpn.append(operand);
            break;
        }
        case WordOperator:
        case WordFunction: {
            QString symbol = word->text;
            if (symbol == QLatin1String("-")) {
                // A minus subtracts only after a number or ")"; at the start, after "(", a comma
                // or another operator it is a sign.
                const Word* previous = i > 0 ? m_words.at(i - 1) : nullptr;
                if (!previous || !(previous->type == WordNumber || isMarkText(previous, ")")))
                    symbol = QStringLiteral("negate");
            }
            Operator_* entry = FindOperator(symbol);
            if (!entry) {
                setError("build rpn failed. ");
                return false;
            }
            // Equal priority is released too, which groups from the left: 8/4/2 is (8/4)/2 = 1. A
            // marker has type 2 and stops the loop.
            while (!m_stack.isEmpty() && m_stack.top()->Type() == 0
                && static_cast<Operator_*>(m_stack.top())->Priority() >= entry->Priority())
                m_rpn.append(m_stack.pop());
            m_stack.push(entry);
            break;
        }
        case WordMark:
            if (word->text == QLatin1String("(")) {
                m_stack.push(new GroupOperator_);
                if (word->isDouble)
                    m_stack.push(new GroupOperator_);
            } else if (word->text == QLatin1String(")")) {
                const int times = word->isDouble ? 2 : 1;
                for (int t = 0; t < times; ++t) {
                    if (!popToMarker())
                        return false;
                }
            } else if (word->text == QLatin1String(",")) {
                // Finishes the argument before the comma and opens a group for the next, so
                // operators of one argument cannot reach into the other.
                if (!popToMarker())
                    return false;
                m_stack.push(new GroupOperator_);
            }
            break;
        default:
            setError("build rpn failed. ");
            return false;
        }
    }
    while (!m_stack.isEmpty()) {
        // A marker still here is a "(" that was not closed.
        if (m_stack.top()->Type() == 2) {
            setError("build rpn failed. have error.the symbol '%s' is error.",
                local(m_stack.top()->Symbol()).constData());
            return false;
        }
        m_rpn.append(m_stack.pop());
    }
    return true;
}

// ---- Compute ----

namespace {

// Applies the first operator from the left to the operands before it until none is left. With 5 1
// > 2 3 ? the ">" turns the list into 1 2 3 ?, and "?" leaves 2.
bool reduce(const QList<IStackObject*>& postfix, double& value)
{
    // Copies only the pointers: results are written into the builder's operands, so the same
    // postfix list cannot be evaluated a second time.
    QList<IStackObject*> work = postfix;
    if (work.isEmpty()) {
        setError("compute failed.rpn is empty.");
        return false;
    }
    for (;;) {
        int i = 0;
        while (i < work.size() && work.at(i)->Type() != 0)
            ++i;
        if (i >= work.size())
            break;
        auto* op = dynamic_cast<Operator_*>(work.at(i));
        if (!op) {
            setError("compute failed. no operator.");
            return false;
        }
        const QByteArray symbol = local(op->Symbol());
        const int n = op->ParamCount();
        // Too few entries stand before the operator, as with pow(2,), where i is 1 and n is 2.
        if (i - n < 0) {
            setError(
                "compute failed. param index error. index:%d.the operator '%s'", i - n, symbol.constData());
            return false;
        }
        QList<double> args;
        // Receives the result; it stays null only for an operator without parameters.
        IOperand* firstOperand = nullptr;
        for (int k = i - n; k < i; ++k) {
            IStackObject* object = work.at(k);
            if (object->Type() != 1) {
                setError("compute failed.the object(%s) is not operand. the operator '%s'",
                    local(object->Symbol()).constData(), symbol.constData());
                return false;
            }
            auto* operand = dynamic_cast<IOperand*>(object);
            if (!operand)
                return false;
            if (!firstOperand)
                firstOperand = operand;
            args.append(operand->Value());
        }
        double result = 0.0;
        if (!op->mathFun() || !op->mathFun()(args, result)) {
            setError("compute failed.call mathfun failed. the operator '%s'.args:'%s'", symbol.constData(),
                local(joinValues(args)).constData());
            return false;
        }
        if (!firstOperand) {
            setError(
                "compute failed. param index error. index:%d.the operator '%s'", i - n, symbol.constData());
            return false;
        }
        firstOperand->setValue(result);
        // The first operand stays, now holding the result; the other operands and the operator go.
        const int from = i - n + 1;
        // Removing from the back keeps the lower indexes valid. Nothing is deleted, since the
        // builder still owns the operands.
        for (int k = i; k >= from; --k)
            work.removeAt(k);
    }
    // More than one value left means operands without an operator between them, as in (2,3).
    if (work.size() != 1) {
        setError("compute failed.the result is left.");
        return false;
    }
    auto* operand = work.first()->Type() == 1 ? dynamic_cast<IOperand*>(work.first()) : nullptr;
    if (!operand) {
        setError("compute failed.the result is not operand.");
        return false;
    }
    value = operand->Value();
    return true;
}

} // namespace

double Compute(const char* expression, bool& ok)
{
    std::lock_guard lock(g_Mutex);
    ok = false;
    Enviroment();
    ExpressBuilder builder;
    // A null pointer becomes an empty formula, which Parse refuses with a message.
    const QString text = expression ? QString::fromUtf8(expression) : QString();
    double value = 0.0;
    if (builder.Parse(text) && reduce(builder.postfix(), value))
        ok = true;
    // The value was copied out by reduce, so the operands can go now.
    builder.clear();
    // 0 is also a valid result, so callers must look at ok to tell it from a failure.
    return ok ? value : 0.0;
}

// Gives the buffer itself, not a copy: the next failure overwrites the text, so a caller that
// needs it longer copies it.
const char* GetCalculatorErro()
{
    return g_strerroInfo;
}

} // namespace VeskInterface

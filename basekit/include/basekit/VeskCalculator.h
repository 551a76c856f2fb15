/*
 * Declares an evaluator that works in three stages: ExpressionToWords cuts the text into Word
 * tokens, ExpressBuilder checks and rearranges them into postfix order, and the postfix list is
 * folded into one value by calling the MathFun of each operator. Compute does all of this in one
 * call and takes the lock itself. Code that uses ExpressBuilder directly calls Enviroment first,
 * because Parse recognises no operator until the table is filled. The postfix list is usable until
 * the builder's next clear(), which deletes its operands.
 */
#pragma once

#include <basekit/BasekitExport.h>

#include <QList>
#include <QStack>
#include <QString>

// Evaluator of arithmetic, comparison, logical and bit formulas given as
// text, such as "2*abs(-3)+pow(2,10)" or "5>1?2:3".
namespace VeskInterface {

// Marks are the brackets, the comma and the colon: they steer the ordering and do not become
// entries of the postfix list.
enum WordType {
    WordOperator = 1,
    WordNumber = 2,
    WordFunction = 3,
    WordMark = 4,
};

// One token of a normalised formula.
struct BASEKIT_EXPORT Word {
    QString text;
    WordType type = WordOperator;
    // Links to the neighbours, not owning; SortWords, InsertWord and RemoveWord keep them in step
    // with the list order.
    Word* previous = nullptr;
    Word* next = nullptr;
    // Start of the word in the formula without white space. Insertions and removals keep it equal
    // to the summed lengths of the words before it.
    int position = 0;
    // Set by checkFun on a function's own brackets, which then open or close two groups instead of
    // one.
    bool isDouble = false;
};

using MathFun = bool (*)(const QList<double>& args, double& result);

// Common base of what sits on the operator stack and the postfix list; the virtual destructor lets
// the builder delete entries through this type.
class BASEKIT_EXPORT IStackObject {
public:
    virtual ~IStackObject();
    virtual void setSymbol(const QString& symbol);
    virtual QString Symbol() const;
    virtual int Type() const;

protected:
    QString m_symbol;
    // 0 is an operator, 1 an operand, 2 a bracket marker. Casts and deletion are decided by this
    // number, so a new subclass must set the fitting one.
    int m_type = 0;
};

class BASEKIT_EXPORT IOperand : public IStackObject {
public:
    virtual double Value() const = 0;
    virtual void setValue(const double& value) = 0;
};

// A number of the postfix list, and also the place for intermediate results: evaluation overwrites
// the value of an operator's first operand.
class BASEKIT_EXPORT Operand_ : public IOperand {
public:
    Operand_();
    double Value() const override;
    void setValue(const double& value) override;

private:
    double m_value = 0.0;
};

class BASEKIT_EXPORT IOperator : public IStackObject {
public:
    virtual int Priority() const = 0;
    virtual void setPriority(const int& priority) = 0;
    // How many entries in front of the operator it consumes; for a function also the argument
    // count that checkFun demands.
    virtual int ParamCount() const = 0;
    virtual void setParamCount(const int& count) = 0;
    // Decides whether the tokeniser makes the symbol a WordFunction, which must be followed by
    // "(".
    virtual bool IsFun() const = 0;
    virtual void setIsFun(const bool& isFun) = 0;
    virtual MathFun mathFun() const = 0;
    virtual void setMathFun(MathFun fun) = 0;
};

// An entry of the operator table. A symbol has one shared object, so the same pointer can stand
// several times in a postfix list and the builder must not delete it.
class BASEKIT_EXPORT Operator_ : public IOperator {
public:
    Operator_();
    int Priority() const override;
    void setPriority(const int& priority) override;
    int ParamCount() const override;
    void setParamCount(const int& count) override;
    bool IsFun() const override;
    void setIsFun(const bool& isFun) override;
    MathFun mathFun() const override;
    void setMathFun(MathFun fun) override;

private:
    MathFun m_mathFun = nullptr;
    int m_priority = 0;
    int m_paramCount = 0;
    bool m_isFun = false;
};

// A bracket marker on the operator stack.
class BASEKIT_EXPORT GroupOperator_ : public IStackObject {
public:
    GroupOperator_();
};

// ---- The operations behind the operators and functions ----
BASEKIT_EXPORT bool Plus(const QList<double>& args, double& result);
// The operations share one contract: arguments come left to right, and a wrong count or a refused
// value gives false with result not written.
BASEKIT_EXPORT bool Minus(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Negate(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Mul(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Div(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Mod(const QList<double>& args, double& result);
BASEKIT_EXPORT bool GreaterThan(const QList<double>& args, double& result);
BASEKIT_EXPORT bool GreaterThanEqual(const QList<double>& args, double& result);
BASEKIT_EXPORT bool LessrThan(const QList<double>& args, double& result);
BASEKIT_EXPORT bool LessrThanEqual(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Equal(const QList<double>& args, double& result);
BASEKIT_EXPORT bool NotEqual(const QList<double>& args, double& result);
BASEKIT_EXPORT bool AND(const QList<double>& args, double& result);
BASEKIT_EXPORT bool OR(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_AND(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_OR(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_XOR(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_NOT(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_LEFT(const QList<double>& args, double& result);
BASEKIT_EXPORT bool BIT_RIGHT(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Ternary(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Abs(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Max(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Min(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Pow(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Sqrt(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Ceil(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Floor(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Round(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Sin(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Cos(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Tan(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Asin(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Acos(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Atan(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Sinh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Cosh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Tanh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Asinh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Acosh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Atanh(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Exp(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Log(const QList<double>& args, double& result);
BASEKIT_EXPORT bool Log10(const QList<double>& args, double& result);

BASEKIT_EXPORT int GetPriority(QString symbol);
BASEKIT_EXPORT QString GetEscapeString(QString text);
// Fills the operator table once per process; callers hold the evaluator lock.
BASEKIT_EXPORT void Enviroment();
// The table entry of a symbol, or null.
BASEKIT_EXPORT Operator_* FindOperator(const QString& symbol);
BASEKIT_EXPORT bool sortOperatorDescCondition(Operator_& a, Operator_& b);
BASEKIT_EXPORT void SortOperatorDesc(QList<Operator_>& list);
BASEKIT_EXPORT bool sortWordCondition(Word* a, Word* b);
BASEKIT_EXPORT void SortWords(QList<Word*>& words);
BASEKIT_EXPORT void ExpressionToWords(QString expression, QList<Word*>& words);
// The new word belongs to whoever holds the list.
BASEKIT_EXPORT void InsertWord(QList<Word*>& words, int& index, const QString& text, const WordType& kind);
BASEKIT_EXPORT void RemoveWord(QList<Word*>& words, int& index);
// Value of a number word.
BASEKIT_EXPORT double NumberWordValue(const QString& text);

// Turns a formula into postfix order. Not locked: direct users hold the
// evaluator's lock around Parse, as Compute does.
class BASEKIT_EXPORT ExpressBuilder {
public:
    ExpressBuilder() = default;
    ~ExpressBuilder();
    // A copy would hold the same raw pointers and both destructors would delete them.
    ExpressBuilder(const ExpressBuilder&) = delete;
    ExpressBuilder& operator=(const ExpressBuilder&) = delete;

    // Begins with clear(), so references taken earlier from postfix() or words() then show the new
    // formula.
    bool Parse(const QString& expression);
    bool checkFun();
    bool checkTernary();
    void clear();

    const QList<IStackObject*>& postfix() const { return m_rpn; }
    const QList<Word*>& words() const { return m_words; }

private:
    bool parseSteps(const QString& expression);
    void rewriteMinus();
    bool buildPostfix();
    bool popToMarker();

    // An owned object is in either m_stack or m_rpn, not in both, so clear() deletes it once.
    QStack<IStackObject*> m_stack;
    QList<IStackObject*> m_rpn;
    QList<Word*> m_words;
};

// Evaluates a UTF-8 formula; on failure ok is false, 0 is returned and the
// reason is in GetCalculatorErro().
BASEKIT_EXPORT double Compute(const char* expression, bool& ok);
// The shared text of the last failure (it survives later successes).
BASEKIT_EXPORT const char* GetCalculatorErro();

} // namespace VeskInterface

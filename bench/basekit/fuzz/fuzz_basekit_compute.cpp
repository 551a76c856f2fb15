/*
 * Feeds arbitrary bytes to the calculator as a formula and aborts when its error reporting breaks
 * a rule.
 */
#include <basekit/VeskCalculator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The copy supplies the terminating zero that the raw input lacks.
    const std::string formula(reinterpret_cast<const char*>(data), size);
    bool ok = true;
    const double value = VeskInterface::Compute(formula.c_str(), ok);
    // A failure always leaves its reason and the value 0.
    if (!ok && (value != 0.0 || std::strlen(VeskInterface::GetCalculatorErro()) == 0))
        std::abort();
    if (std::strlen(VeskInterface::GetCalculatorErro()) > 511)
        std::abort();
    return 0;
}

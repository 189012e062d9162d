#include "game/core/CoinAmount.h"

#include <cstring>

bool CoinAmountFromDecimal(std::string_view text, CoinAmount& out)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    // GMP's own parser would also accept white space, so it only sees text checked above.
    const std::string terminated(text);
    return mpz_set_str(out.get_mpz_t(), terminated.c_str(), 10) == 0;
}

std::string ToDecimal(const CoinAmount& amount)
{
    std::string text;
    ToDecimal(amount, text);
    return text;
}

void ToDecimal(const CoinAmount& amount, std::string& out)
{
    // mpz_sizeinbase may overshoot by one digit; it never undershoots. +2 for sign and NUL.
    out.resize(mpz_sizeinbase(amount.get_mpz_t(), 10) + 2);
    mpz_get_str(out.data(), 10, amount.get_mpz_t());
    out.resize(std::strlen(out.data()));
}

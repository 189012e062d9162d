// A coin amount is an arbitrary-precision signed integer: rewards grow geometrically with the
// level number and pass any fixed-width integer within a few hundred levels. Every place that
// holds, adds or shows coins uses this one type; saved totals and level data carry it as
// decimal text, read with CoinAmountFromDecimal and written with ToDecimal.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

using CoinAmount = mpz_class;

// Reads a decimal integer (digits with an optional leading '-', nothing else: no spaces, no '+').
// Returns false and leaves `out` untouched when the text is not one.
bool CoinAmountFromDecimal(std::string_view text, CoinAmount& out);

std::string ToDecimal(const CoinAmount& amount);

// Same text written into a caller's buffer, so repeated conversions reuse its capacity.
void ToDecimal(const CoinAmount& amount, std::string& out);

// Cost of the coin mathematics on a late level (L = 10000, a reward of ~416 digits), set against
// plain GMP doing the same work from scratch in the same run: both powers, the division, the
// multiplication by the base value and the decimal text. Prints nanoseconds per call and, last,
// coin_math_ratio = our level-scaled reward / the plain GMP baseline.
#include "game/scoring/CoinValueGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 10000;
constexpr int kRounds = 7;

std::size_t sink = 0; // keeps results observable so the loops are not optimised away

// Median over several rounds of the mean time per call.
template <typename Work>
double NanosecondsPerCall(int callsPerRound, Work&& work)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerRound; ++i)
            work(i);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        rounds.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / callsPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

} // namespace

int main()
{
    const CoinAmount base = 100;
    const CoinAmount big = CoinValueGenerator::GenerateCoinAmount(base, kLevel).coinAmount;

    const double abbreviate = NanosecondsPerCall(20000, [&](int) {
        sink += CoinValueGenerator::AbbreviateCoinValue(big).coinText.size();
    });

    // A level asks for its own L again and again; this is the path the game takes.
    const double generate = NanosecondsPerCall(20000, [&](int) {
        sink += CoinValueGenerator::GenerateCoinAmount(base, kLevel).coinText.size();
    });

    // Alternating levels defeats the remembered factor, so every call raises and divides again.
    const double generateFresh = NanosecondsPerCall(300, [&](int i) {
        sink += CoinValueGenerator::GenerateCoinAmount(base, kLevel + (i & 1)).coinText.size();
    });

    mpz_t eleven, ten, amount;
    mpz_inits(eleven, ten, amount, nullptr);
    std::vector<char> text(mpz_sizeinbase(big.get_mpz_t(), 10) + 16);
    const double baseline = NanosecondsPerCall(300, [&](int) {
        mpz_ui_pow_ui(eleven, 11, kLevel);
        mpz_ui_pow_ui(ten, 10, kLevel);
        mpz_tdiv_q(amount, eleven, ten);
        mpz_mul(amount, amount, base.get_mpz_t());
        mpz_get_str(text.data(), 10, amount);
        sink += static_cast<std::size_t>(text[0]);
    });
    mpz_clears(eleven, ten, amount, nullptr);

    std::printf("abbreviate_ns_L10000: %.0f\n", abbreviate);
    std::printf("generate_ns_L10000: %.0f\n", generate);
    std::printf("generate_fresh_level_ns_L10000: %.0f\n", generateFresh);
    std::printf("gmp_baseline_ns_L10000: %.0f\n", baseline);
    std::printf("coin_math_fresh_level_ratio: %.3f\n", generateFresh / baseline);
    std::printf("coin_math_ratio: %.3f\n", generate / baseline);
    return sink == 0 ? 1 : 0;
}

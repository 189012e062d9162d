#include "game/scoring/CoinValueGenerator.h"

#include "game/core/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

CoinStruct::CoinStruct(CoinAmount amount, std::string text)
    : coinAmount(std::move(amount)), coinText(std::move(text))
{
}

namespace {

// Negative amounts never reach the screen in play, but a broken save or a price bug could show
// one. The sign is kept in front and never counted as a digit, so -12345 reads "-12K" (as 12345
// reads "12K") and -1234 stays "-1234" instead of turning into "-1K".
std::string_view WithoutSign(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return text;
}

// Which letter name (1 = A) a text of this many digits gets. Signed arithmetic on purpose: an
// empty text gives (0 - 1) / 3 - 12 = -12, which falls into the "A" case like any short text.
long long LetterNameIndex(std::size_t digitCount)
{
    return (static_cast<long long>(digitCount) - 1) / 3 - 12;
}

// Spreadsheet column naming (bijective base |alphabet|): A..Z, AA..ZZ, AAA...
void AppendLetterName(long long k, std::string& out)
{
    if (k < 1) {
        out += 'A';
        return;
    }
    const std::string& letters = CoinValueGenerator::alphabet;
    // An emptied alphabet (editor field) would divide by zero; show no letters instead.
    if (letters.empty())
        return;
    const auto base = static_cast<long long>(letters.size());
    const std::size_t start = out.size();
    while (k > 0) {
        --k;
        out += letters[static_cast<std::size_t>(k % base)];
        k /= base;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

std::string& ScratchDigits()
{
    thread_local std::string digits;
    return digits;
}

// amountDigits is the digit count of coinAmount's own text when the caller already knows it
// (0 = not known); the letter names are taken from it rather than from `coins`.
std::string Abbreviate(std::string_view coins, const CoinAmount& coinAmount, std::size_t amountDigits)
{
    const std::string_view digits = WithoutSign(coins);
    const std::size_t n = digits.size();
    if (n <= 4) {
        CoinValueGenerator::mult = multiplier::HUNDRED;
        return std::string(coins);
    }

    // Single precision as the game always computed it; exact for any text that fits in memory
    // short of 2^24 digits, so the suffixes below do not depend on it.
    const int step = static_cast<int>(std::floor(static_cast<float>(n - 1) / 3.0f));
    CoinValueGenerator::mult = static_cast<multiplier>(step);

    const std::size_t keep = (n + 2) % 3 + 1;
    std::string text(coins.substr(0, coins.size() - n + keep));

    if (step >= 1 && step <= 12) {
        const std::string& suffixes = CoinValueGenerator::normaSuffixes;
        if (static_cast<std::size_t>(step) < suffixes.size())
            text += suffixes[static_cast<std::size_t>(step)];
    } else if (step >= static_cast<int>(multiplier::EXPONENTIAL)) {
        if (amountDigits == 0) {
            std::string& scratch = ScratchDigits();
            ToDecimal(coinAmount, scratch);
            amountDigits = WithoutSign(scratch).size();
        }
        AppendLetterName(LetterNameIndex(amountDigits), text);
    }
    return text;
}

// floor(11^L / 10^L), remembered for the last level asked on this thread: a level asks for the
// same L over and over, and the two powers are nearly all of the cost. Keyed by L alone, so it
// can never go stale.
const CoinAmount& LevelFactor(int levelCounter)
{
    struct Cache {
        int level = -1;
        CoinAmount factor;
        CoinAmount tenPower;
    };
    thread_local Cache cache;
    if (cache.level != levelCounter) {
        const auto exponent = static_cast<unsigned long>(levelCounter);
        mpz_ui_pow_ui(cache.factor.get_mpz_t(), 11, exponent);
        mpz_ui_pow_ui(cache.tenPower.get_mpz_t(), 10, exponent);
        mpz_tdiv_q(cache.factor.get_mpz_t(), cache.factor.get_mpz_t(), cache.tenPower.get_mpz_t());
        cache.level = levelCounter;
    }
    return cache.factor;
}

} // namespace

CoinStruct CoinValueGenerator::GenerateCoinAmount(const CoinAmount& currentValue)
{
    if (levelCounterSource) return GenerateCoinAmount(currentValue, levelCounterSource());
    // Rewards scale by the levels played, as the live level flow counts them.
    LevelManager* lm = LevelManager::instance();
    return GenerateCoinAmount(currentValue, lm ? lm->fakeLevelCounter : 0);
}

CoinStruct CoinValueGenerator::GenerateCoinAmount(const CoinAmount& currentValue, int levelCounter)
{
    // A negative counter only comes from broken data; the power of a negative exponent has no
    // integer value, so such a level pays like the first one. Past the last countable level
    // the reward stops growing (a counter of two billion would take minutes to raise 1.1 to).
    const int level = std::clamp(levelCounter, 0, LevelManager::kMaxLevelCounter);
    const CoinAmount& factor = LevelFactor(level);
    CoinAmount amount = sgn(currentValue) != 0 ? CoinAmount(factor * currentValue) : factor;

    std::string& digits = ScratchDigits();
    ToDecimal(amount, digits);
    std::string text = Abbreviate(digits, amount, WithoutSign(digits).size());
    return CoinStruct(std::move(amount), std::move(text));
}

CoinStruct CoinValueGenerator::AbbreviateCoinValue(const CoinAmount& coinAmount)
{
    std::string& digits = ScratchDigits();
    ToDecimal(coinAmount, digits);
    std::string text = Abbreviate(digits, coinAmount, WithoutSign(digits).size());
    return CoinStruct(coinAmount, std::move(text));
}

CoinStruct CoinValueGenerator::AbbreviateCoinValue(const std::string& coins, const CoinAmount& coinAmount)
{
    return CoinStruct(coinAmount, Abbreviate(coins, coinAmount, 0));
}

std::string CoinValueGenerator::GenerateCustomSuffix(const std::string& coins)
{
    std::string suffix;
    AppendLetterName(LetterNameIndex(WithoutSign(coins).size()), suffix);
    return suffix;
}

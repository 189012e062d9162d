// CoinValueGenerator turns coin amounts into what the player sees and earns. Level rewards are
// scaled by the whole part of 1.1^L for the displayed level counter L (GenerateCoinAmount), and
// every amount on screen is shown cut down to its leading group of digits plus a magnitude suffix
// (AbbreviateCoinValue): K, M, B, ... up to U for 39 digits, then spreadsheet-style letter names
// A, B, ..., Z, AA, AB, ... (GenerateCustomSuffix). Results come back as a CoinStruct holding the
// amount together with its text. Everything is static; the fields are shared settings.
#pragma once

#include "game/core/CoinAmount.h"

#include <functional>
#include <string>

// Magnitude step of an abbreviation: the number of whole groups of three digits dropped.
// Steps past 13 are stored as their raw number; all of them use letter names.
enum class multiplier : int {
    HUNDRED = 0,
    THOUSAND = 1,
    MILLION = 2,
    BILLION = 3,
    TRILLION = 4,
    QUADRILLION = 5,
    QUINTILLION = 6,
    SEXTILLION = 7,
    SEPTILLION = 8,
    OCTILLION = 9,
    NONILLION = 10,
    DECILLION = 11,
    UNDECILLION = 12,
    EXPONENTIAL = 13,
};

struct CoinStruct {
    CoinAmount coinAmount;
    std::string coinText; // abbreviated text of coinAmount

    CoinStruct() = default;
    CoinStruct(CoinAmount amount, std::string text);
};

class CoinValueGenerator {
public:
    // Step found by the last abbreviation; kept for inspection only.
    static inline multiplier mult = multiplier::HUNDRED;
    // Suffix letter per step 1..12; index 0 is never used.
    static inline std::string normaSuffixes = "KKMBTqQsSOnDU";
    // Letters of the names used from step 13 on.
    static inline std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Replaces the live level flow's counter for the one-argument GenerateCoinAmount (tests and
    // tools); when empty, the live LevelManager's fakeLevelCounter is used, or 0 without one.
    static inline std::function<int()> levelCounterSource;

    // Level-scaled reward for the current level counter.
    static CoinStruct GenerateCoinAmount(const CoinAmount& currentValue);
    // factor = floor(11^L / 10^L); amount = factor * currentValue, or factor when currentValue is 0.
    static CoinStruct GenerateCoinAmount(const CoinAmount& currentValue, int levelCounter);

    static CoinStruct AbbreviateCoinValue(const CoinAmount& coinAmount);
    // Cuts down the decimal text `coins`; the letter names past step 12 still come from the
    // length of coinAmount's own text. coinAmount is passed through unchanged.
    static CoinStruct AbbreviateCoinValue(const std::string& coins, const CoinAmount& coinAmount);
    // Letter name for a decimal text of 40 or more digits ("A" for shorter texts).
    static std::string GenerateCustomSuffix(const std::string& coins);
};

/*
 * Keeps one process-wide table of booleans and answers questions about it by position.
 * applyFeatureSwitches rewrites the table from a string of '0' and '1', and the numbered queries
 * read it through at(). The launch address has to be parsed before a string is applied, because
 * isHardware() decides position 3.
 */
#include "FeatureSwitches.h"

#include "LaunchParams.h"

#include <array>

namespace {

constexpr int kPositions = 33;
const QString kDefaultFeatures = QStringLiteral("111111101101111111000000");

// The positions that anything keeps; 12, 13, 17, 19, 20 and 24 to 29 are not.
constexpr int kStored[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 18, 21, 22, 23};
constexpr int kLongPositions[] = {30, 31, 32};

std::array<bool, kPositions> initialSwitches()
{
    std::array<bool, kPositions> on{};
    for (int p : {0, 1, 2, 3, 4, 9, 14, 15, 16, 18})
        on[p] = true;
    return on;
}

std::array<bool, kPositions>& switches()
{
    static std::array<bool, kPositions> on = initialSwitches();
    return on;
}

// There is no bounds check: position must lie between 0 and 32.
bool at(int position)
{
    return switches()[position];
}

} // namespace

void applyFeatureSwitches(const QString& features)
{
    const QString& text = features.isEmpty() ? kDefaultFeatures : features;
    auto& on = switches();
    // A position past the end counts as off: "101" turns 0 and 2 on and every other entry of
    // kStored off.
    auto isOn = [&text](int p) { return p < text.size() && text.at(p) == QLatin1Char('1'); };
    for (int p : kStored)
        on[p] = isOn(p);
    // The built-in strings are shorter; only a longer string may change these.
    for (int p : kLongPositions) {
        if (text.size() > p)
            on[p] = isOn(p);
    }
    // Comes last, since the string may just have turned position 3 on.
    if (isHardware())
        on[3] = false;
}

bool isFeatureSwitch00() { return at(0); }
bool isFeatureSwitch01() { return at(1); }
bool isFeatureSwitch02() { return at(2); }
bool isFeatureSwitch03() { return at(3); }
bool isFeatureSwitch04() { return at(4); }
bool isFeatureSwitch06() { return at(6); }
bool isFeatureSwitch07() { return at(7); }
bool isFeatureSwitch09() { return at(9); }
bool isFeatureSwitch10() { return at(10); }
bool isFeatureSwitch14() { return at(14); }
bool isFeatureSwitch18() { return at(18); }
bool isFeatureSwitch21() { return at(21); }
bool isFeatureSwitch23() { return at(23); }
bool isFeatureSwitch30() { return at(30); }
bool isFeatureSwitch31() { return at(31); }
bool isFeatureSwitch32() { return at(32); }

bool isFeatureSwitch16And02()
{
    return at(16) && at(2);
}

bool isFeatureSwitchCombo()
{
    // With 15 off and 14 on this is false, whatever 16 and 2 hold.
    return at(15) || !(at(14) || isFeatureSwitch16And02());
}

bool isExtraModeFlag()
{
    return false;
}

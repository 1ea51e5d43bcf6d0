#pragma once

#include <QString>

// The meeting's feature switches: a string of '0' and '1' in which each
// position turns one feature of the user interface on or off. Process-wide,
// GUI thread only. Until the first connect positions 0-4, 9, 14, 15, 16 and
// 18 are on and all others off.

// Applies a feature string; an empty one stands for the full default set.
// Positions 30 to 32 change only when the string reaches them; position 3
// (screen sharing) stays off on terminal devices.
void applyFeatureSwitches(const QString& features);

bool isFeatureSwitch00();
bool isFeatureSwitch01();
bool isFeatureSwitch02();
bool isFeatureSwitch03();
bool isFeatureSwitch04();
bool isFeatureSwitch06();
bool isFeatureSwitch07();
bool isFeatureSwitch09();
bool isFeatureSwitch10();
bool isFeatureSwitch14();
bool isFeatureSwitch18();
bool isFeatureSwitch21();
bool isFeatureSwitch23();
bool isFeatureSwitch30();
bool isFeatureSwitch31();
bool isFeatureSwitch32();
// Positions 16 and 2 both on.
bool isFeatureSwitch16And02();
// Whether the attendee list is offered: position 15 on, or else neither
// position 14 nor both of 16 and 2 on.
bool isFeatureSwitchCombo();
bool isExtraModeFlag();

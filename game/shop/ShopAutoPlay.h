// What the built-in player taps on the shops' screens: the use-now button of an unlock
// announcement, and the video skin window's way on (unlock when offered, then continue).
#pragma once

namespace game {
void InstallShopAutoPlay();
}

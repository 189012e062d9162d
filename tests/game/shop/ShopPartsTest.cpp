// The shop strip's scroll place of a tile: the near half scrolls to the tile's own place, the far
// half one further, so the worn tile is in view when a shop opens.
#include <gtest/gtest.h>

#include "game/shop/ShopWindowParts.h"

TEST(ShopStrip, TheFarHalfOfTheStripScrollsOneTileFurther) {
    struct Case {
        int place, count, index;
    };
    for (const Case c : {Case{0, 8, 0}, Case{3, 8, 3}, Case{4, 8, 4}, Case{5, 8, 6}, Case{7, 8, 8}, Case{5, 10, 5}, Case{6, 10, 7}})
        EXPECT_EQ(shop::LayoutIndex(c.place, c.count), c.index) << c.place << " of " << c.count;
}

// The price curves of both catalogues, by list place i. Off Android the curve is
// v = (i - 1)^3 x 500 + 250 in single precision, truncated to a 32-bit integer and rounded down
// to a multiple of 10000, 1000 or 500 by size; the price is v x 2.5. Android grows by a factor
// per place instead.
#pragma once

double NonAndroidCataloguePrice(int place);

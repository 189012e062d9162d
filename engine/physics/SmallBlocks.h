// The small dense blocks the joint tree factors and substitutes with: inverses, and the three
// products of a substitution and the factorisation's coupling with their sizes known at compile
// time, in tables by size. Internal to the physics module.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <emmintrin.h>
#include <utility>

namespace eng::phys::blocks {

constexpr int kDim = 6;  // the largest block: a free body, or a joint's six rows

// Inverts the n × n matrix a (row-major, stride n) into out: small ones by cofactors, larger by
// Gauss-Jordan elimination with partial pivoting. False when it is singular against its
// scale: the rows are not independent in the directions the bodies may move in.
inline bool Invert(const double* a, double* out, int n) {
    if (n == 1) {
        if (!(std::fabs(a[0]) > 0)) return false;
        out[0] = 1 / a[0];
        return true;
    }
    if (n == 2 || n == 3) {
        // By cofactors: the blocks of a planar chain are all this small. The blocks are
        // symmetric and definite, so the determinant against the diagonal's product tells how
        // far from singular one is, whatever the scales of its directions (a body's mass
        // against its inertia).
        double diagonal = 1;
        for (int i = 0; i < n; ++i) diagonal *= std::fabs(a[i * n + i]);
        if (n == 2) {
            const double det = a[0] * a[3] - a[1] * a[2];
            if (!(std::fabs(det) > 1e-12 * diagonal)) return false;
            const double inv = 1 / det;
            out[0] = a[3] * inv;
            out[1] = -a[1] * inv;
            out[2] = -a[2] * inv;
            out[3] = a[0] * inv;
            return true;
        }
        const double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[5] * a[6] - a[3] * a[8], c02 = a[3] * a[7] - a[4] * a[6];
        const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
        if (!(std::fabs(det) > 1e-12 * diagonal)) return false;
        const double inv = 1 / det;
        out[0] = c00 * inv;
        out[1] = (a[2] * a[7] - a[1] * a[8]) * inv;
        out[2] = (a[1] * a[5] - a[2] * a[4]) * inv;
        out[3] = c01 * inv;
        out[4] = (a[0] * a[8] - a[2] * a[6]) * inv;
        out[5] = (a[2] * a[3] - a[0] * a[5]) * inv;
        out[6] = c02 * inv;
        out[7] = (a[1] * a[6] - a[0] * a[7]) * inv;
        out[8] = (a[0] * a[4] - a[1] * a[3]) * inv;
        return true;
    }
    double m[kDim * kDim * 2];
    const int w = 2 * n;
    double scale = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            m[r * w + c] = a[r * n + c];
            m[r * w + n + c] = r == c ? 1 : 0;
            scale = std::max(scale, std::fabs(a[r * n + c]));
        }
    if (!(scale > 0)) return false;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[r * w + c]) > std::fabs(m[pivot * w + c])) pivot = r;
        if (!(std::fabs(m[pivot * w + c]) > 1e-12 * scale)) return false;
        if (pivot != c)
            for (int k = 0; k < w; ++k) std::swap(m[c * w + k], m[pivot * w + k]);
        const double inv = 1 / m[c * w + c];
        for (int k = 0; k < w; ++k) m[c * w + k] *= inv;
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = m[r * w + c];
            if (f == 0) continue;
            for (int k = 0; k < w; ++k) m[r * w + k] -= f * m[c * w + k];
        }
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) out[r * n + c] = m[r * w + n + c];
    return true;
}

// The substitution's three products, with the block sizes known at compile time for the small
// blocks a chain has. Each sum starts from its first term, not from zero: adding a zero first
// only ever changes the sign of a zero result, and it stands in every sum's chain of additions.
// Two outputs' sums go side by side in the two lanes of one register, each lane the very sum
// the plain loop makes; for that the forward products read their blocks column by column
// (`lT[k * R + r]` is l's row r, column k), the backward one reads l as it is.
template <int N, typename Term>
inline double Sum(const Term& term) {
    if constexpr (N == 0) {
        return 0;
    } else {
        double s = term(0);
#pragma GCC unroll 6
        for (int k = 1; k < N; ++k) s += term(k);
        return s;
    }
}
// out[i] = sum over k of m[k * stride + i] v[k], for i = 0 to W - 1, sums of K terms.
template <int W, int K>
inline void Sums(const double* m, int stride, const double* v, double* out) {
    int i = 0;
    if constexpr (K > 0) {
#pragma GCC unroll 3
        for (; i + 1 < W; i += 2) {
            __m128d s = _mm_mul_pd(_mm_loadu_pd(m + i), _mm_set1_pd(v[0]));
#pragma GCC unroll 6
            for (int k = 1; k < K; ++k) s = _mm_add_pd(s, _mm_mul_pd(_mm_loadu_pd(m + k * stride + i), _mm_set1_pd(v[k])));
            _mm_storeu_pd(out + i, s);
        }
    }
    for (; i < W; ++i) out[i] = Sum<K>([&](int k) { return m[k * stride + i] * v[k]; });
}
template <int R, int C>
inline void PushUp(const double* lT, const double* x, double* y) {  // y -= l x
    double s[kDim];
    Sums<R, C>(lT, R, x, s);
#pragma GCC unroll 6
    for (int r = 0; r < R; ++r) y[r] -= s[r];
}
template <int N>
inline void Scale(const double* dinvT, double* x) {  // x = dinv x
    double y[kDim];
#pragma GCC unroll 6
    for (int r = 0; r < N; ++r) y[r] = x[r];
    Sums<N, N>(dinvT, N, y, x);
}
template <int R, int C>
inline void PullDown(const double* l, const double* y, double* x) {  // x -= l^T y
    double s[kDim];
    Sums<C, R>(l, C, y, s);
#pragma GCC unroll 6
    for (int c = 0; c < C; ++c) x[c] -= s[c];
}
// A block written row by row, column by column: out[c * rows + r] = a[r * cols + c].
inline void Transpose(const double* a, int rows, int cols, double* out) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) out[c * rows + r] = a[r * cols + c];
}

// One node's part of a substitution, its block sizes fixed: the child's dims D, its parent's P
// (0 for a root). Down the tree, leaves first: what the node hands its parent (y -= l x), then
// its own pivot (x = dinv x); back up, parents first: what the parent's solution takes from it
// (x -= l^T y). A table of them by sizes, so a pass over the nodes does no size tests.
using ForwardStep = void (*)(const double* lT, const double* dinvT, double* x, double* parent);
using BackStep = void (*)(const double* l, const double* parent, double* x);
// The factorisation's coupling, the same way: l = h dinv, and the parent's pivot less l h^T.
using CoupleStep = void (*)(const double* h, const double* dinv, double* l, double* parentPivot);

template <int P, int D>
void Forward(const double* lT, const double* dinvT, double* x, double* parent) {
    if constexpr (P > 0) PushUp<P, D>(lT, x, parent);
    Scale<D>(dinvT, x);
}
template <int P, int D>
void Back(const double* l, const double* parent, double* x) {
    PullDown<P, D>(l, parent, x);
}
template <int P, int D>
void Couple(const double* h, const double* dinv, double* l, double* pd) {
#pragma GCC unroll 6
    for (int r = 0; r < P; ++r)
#pragma GCC unroll 6
        for (int c = 0; c < D; ++c) l[r * D + c] = Sum<D>([&](int k) { return h[r * D + k] * dinv[k * D + c]; });
#pragma GCC unroll 6
    for (int r = 0; r < P; ++r)
#pragma GCC unroll 6
        for (int c = 0; c < P; ++c) pd[r * P + c] -= Sum<D>([&](int k) { return l[r * D + k] * h[c * D + k]; });
}

template <template <int, int> class Make, int P, int... D>
constexpr auto StepRow(std::integer_sequence<int, D...>) {
    return std::array{Make<P, D>::value...};
}
template <template <int, int> class Make, int... P>
constexpr auto StepTable(std::integer_sequence<int, P...>) {
    return std::array{StepRow<Make, P>(std::make_integer_sequence<int, kDim + 1>{})...};
}
template <int P, int D>
struct MakeForward {
    static constexpr ForwardStep value = &Forward<P, D>;
};
template <int P, int D>
struct MakeBack {
    static constexpr BackStep value = &Back<P, D>;
};
template <int P, int D>
struct MakeCouple {
    static constexpr CoupleStep value = &Couple<P, D>;
};
// Indexed [parent dims][child dims], each 0 to kDim.
inline constexpr auto kForward = StepTable<MakeForward>(std::make_integer_sequence<int, kDim + 1>{});
inline constexpr auto kBack = StepTable<MakeBack>(std::make_integer_sequence<int, kDim + 1>{});
inline constexpr auto kCouple = StepTable<MakeCouple>(std::make_integer_sequence<int, kDim + 1>{});
}  // namespace eng::phys::blocks

#include "jovtext/jov_compare.h"

#include "jovtext/jov_casefold_table.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define JOV_COMPARE_SSE2 1
#endif

namespace jov_text {

char16_t FoldCase(char16_t unit)
{
    return detail::FoldUnit(unit);
}

int CompareNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (*a == *b)
            continue;
        const int fa = detail::FoldUnit(*a);
        const int fb = detail::FoldUnit(*b);
        if (fa != fb)
            return fa - fb;
    }
    return (*b == 0 ? 1 : 0) - (*a == 0 ? 1 : 0);
}

namespace {

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Moves `pos` past the leading zeros of the digit run that starts there, but
// stops on the last zero of a run made only of zeros. Returns the count.
int SkipLeadingZeros(const char16_t* text, int length, int& pos)
{
    int end = pos;
    while (end < length && text[end] == u'0')
        ++end;
    if (end == length || !IsDigit(text[end]))
        --end; // all zeros: the last one is the number
    const int skipped = end - pos;
    pos = end;
    return skipped;
}

// Sorting large name lists calls the natural order tens of millions of
// times; the two scans below look at eight units per step where the
// processor allows it.
#ifdef JOV_COMPARE_SSE2
__m128i Load8(const char16_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One mask bit pair per unit: '0' to '9'.
unsigned DigitMask8(__m128i units)
{
    const __m128i shifted = _mm_xor_si128(_mm_sub_epi16(units, _mm_set1_epi16(u'0')), _mm_set1_epi16(-0x8000));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi16(shifted, _mm_set1_epi16(-0x8000 + 10))));
}

unsigned EqualMask8(__m128i a, __m128i b)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(a, b)));
}
#endif

// How many units from the start are identical in both texts, at most n.
// `before` units ahead of both pointers may be read too: a short rest is
// then looked at in one step that ends at the last unit.
int IdenticalPrefix(const char16_t* a, const char16_t* b, int n, int before)
{
    int k = 0;
#ifdef JOV_COMPARE_SSE2
    for (; k + 8 <= n; k += 8) {
        const unsigned equal = EqualMask8(Load8(a + k), Load8(b + k));
        if (equal != 0xFFFF)
            return k + std::countr_zero(~equal) / 2;
    }
    const int rest = n - k;
    if (rest > 0 && k + before >= 8 - rest) {
        const int back = 8 - rest;
        const unsigned equal = EqualMask8(Load8(a + n - 8), Load8(b + n - 8)) >> (2 * back);
        return k + std::min(rest, std::countr_zero(~equal) / 2);
    }
#else
    (void)before;
#endif
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// How many units from the start are digits in both texts, at most n; the
// first difference among them goes to `firstDiff` unless it holds one.
// `before` as above.
int DigitPairs(const char16_t* a, const char16_t* b, int n, int before, int& firstDiff)
{
    int k = 0;
#ifdef JOV_COMPARE_SSE2
    // Masks hold two bits per unit; `lanes` units of them count.
    const auto settle = [&](__m128i va, __m128i vb, int shift, const char16_t* pa, const char16_t* pb) {
        // Bits above the counted lanes are clear, so the count stops there.
        const unsigned digits = (DigitMask8(va) & DigitMask8(vb)) >> shift;
        const int bits = std::countr_zero(~digits);
        const unsigned differ = ~(EqualMask8(va, vb) >> shift) & ((1u << bits) - 1);
        if (firstDiff == 0 && differ != 0) {
            const int at = std::countr_zero(differ) / 2;
            firstDiff = pa[at] - pb[at];
        }
        return bits / 2;
    };
    for (; k + 8 <= n; k += 8) {
        const int pairs = settle(Load8(a + k), Load8(b + k), 0, a + k, b + k);
        if (pairs != 8)
            return k + pairs;
    }
    const int rest = n - k;
    if (rest > 0 && k + before >= 8 - rest) {
        const int back = 8 - rest;
        return k + settle(Load8(a + n - 8), Load8(b + n - 8), 2 * back, a + k, b + k);
    }
#else
    (void)before;
#endif
    for (; k < n && IsDigit(a[k]) && IsDigit(b[k]); ++k)
        firstDiff = firstDiff != 0 ? firstDiff : a[k] - b[k];
    return k;
}

// Where the digits that end at `end` begin; `before` as above.
int DigitRunStart(const char16_t* text, int end, int before)
{
#ifdef JOV_COMPARE_SSE2
    if (end > 0 && end + before >= 8) {
        const unsigned digits = DigitMask8(Load8(text + end - 8));
        const int trailing = std::countl_one(digits << 16) / 2;
        if (trailing < 8)
            return end - std::min(trailing, end);
        end -= 8;
    }
#else
    (void)before;
#endif
    while (end > 0 && IsDigit(text[end - 1]))
        --end;
    return end;
}

// The order of two numbers of one length: by their first differing digit,
// then the one with more leading zeros first; 0 when they are the same.
int NumberOrder(int firstDigitDiff, int leadingZerosA, int leadingZerosB)
{
    return firstDigitDiff != 0 ? firstDigitDiff : leadingZerosB - leadingZerosA;
}

} // namespace

// Both texts are walked together. Non-digits compare after folding; where
// both texts have a digit, the two numbers are walked side by side: the
// longer one (leading zeros skipped) is greater, numbers of one length
// order by their first differing digit, and of equal numbers the one with
// more leading zeros comes first.
int CompareNatural(int lengthA, const char16_t* a, int lengthB, const char16_t* b)
{
    using detail::FoldUnit;
    int i = 0;
    int j = 0;
    int skippedA = 0;
    int skippedB = 0;
    // The number both texts were in when one of them ended.
    bool endedInNumber = false;
    int firstDigitDiff = 0;
    int runZerosA = 0;
    int runZerosB = 0;

    while (i < lengthA && j < lengthB) {
        // Identical units change nothing, nor do whole numbers among them:
        // pass them in one go, stopping at the start of a number that the
        // first difference falls into. The digits of that number before the
        // difference are known to be equal, unless leading zeros are to be
        // counted; then it is walked from its start.
        const int same = IdenticalPrefix(a + i, b + j, std::min(lengthA - i, lengthB - j), std::min(i, j));
        const int numberStart = DigitRunStart(a + i, same, i);
        const int knownDigits = numberStart < same && a[i + numberStart] != u'0' ? same - numberStart : 0;
        i += numberStart;
        j += numberStart;
        if (i == lengthA || j == lengthB)
            break;

        const bool digitA = IsDigit(a[i]);
        const bool digitB = IsDigit(b[j]);
        if (!digitA && !digitB) {
            if (a[i] != b[j]) {
                const int fa = FoldUnit(a[i]);
                const int fb = FoldUnit(b[j]);
                if (fa != fb)
                    return fa - fb;
            }
            ++i;
            ++j;
            continue;
        }

        if (digitA) {
            runZerosA = a[i] == u'0' ? SkipLeadingZeros(a, lengthA, i) : 0;
            skippedA += runZerosA;
        }
        if (digitB) {
            runZerosB = b[j] == u'0' ? SkipLeadingZeros(b, lengthB, j) : 0;
            skippedB += runZerosB;
        }
        if (!digitA || !digitB)
            return (digitA ? int(a[i]) : int(FoldUnit(a[i]))) - (digitB ? int(b[j]) : int(FoldUnit(b[j])));

        // Two numbers, walked side by side from the first digit not known
        // to be equal: the first differing digit is remembered, and the
        // number that goes on longer is greater, unless its text goes on
        // where the other text ends (settled below).
        firstDigitDiff = 0;
        i += knownDigits;
        j += knownDigits;
        const int pairs = DigitPairs(a + i, b + j, std::min(lengthA - i, lengthB - j), std::min(i, j), firstDigitDiff);
        i += pairs;
        j += pairs;
        if (i == lengthA || j == lengthB) {
            endedInNumber = true;
            break;
        }
        if (IsDigit(a[i]))
            return 1;
        if (IsDigit(b[j]))
            return -1;
        if (const int order = NumberOrder(firstDigitDiff, runZerosA, runZerosB))
            return order;
        // Both go on with a non-digit: compared at the top.
    }

    const int restA = lengthA - skippedA;
    const int restB = lengthB - skippedB;
    if (endedInNumber) {
        if (restB < restA && i < lengthA && IsDigit(a[i]))
            return 1;
        if (restA < restB && j < lengthB && IsDigit(b[j]))
            return -1;
        if (const int order = NumberOrder(firstDigitDiff, runZerosA, runZerosB))
            return order;
    }
    return restA - restB;
}

} // namespace jov_text

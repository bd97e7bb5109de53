#include "jovtext/jov_compare.h"

#include "jovtext/jov_casefold_table.h"
#include "formats/jov_number_chars.h"

#include <algorithm>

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

using jov::formats::detail::IsDigit;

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
        int same = 0;
        int numberStart = 0; // one past the last identical non-digit
        const int room = std::min(lengthA - i, lengthB - j);
        while (same < room && a[i + same] == b[j + same]) {
            ++same;
            numberStart = IsDigit(a[i + same - 1]) ? numberStart : same;
        }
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
        const int walk = std::min(lengthA - i, lengthB - j);
        int k = 0;
        while (k < walk && IsDigit(a[i + k]) && IsDigit(b[j + k])) {
            firstDigitDiff = firstDigitDiff != 0 ? firstDigitDiff : a[i + k] - b[j + k];
            ++k;
        }
        i += k;
        j += k;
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

#include "jovtext/jov_compare.h"

#include "jovtext/jov_casefold_table.h"

namespace jov_text {

char16_t FoldCase(char16_t unit)
{
    const std::uint16_t folded =
        detail::kFoldBlocks[detail::kFoldIndex[unit / detail::kFoldBlockSize]][unit % detail::kFoldBlockSize];
    return folded == detail::kNoFold ? unit : static_cast<char16_t>(folded);
}

int CompareNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (; *a != 0 && *b != 0; ++a, ++b) {
        const int fa = FoldCase(*a);
        const int fb = FoldCase(*b);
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

} // namespace

int CompareNatural(int lengthA, const char16_t* a, int lengthB, const char16_t* b)
{
    int i = 0;
    int j = 0;
    bool inNumber = false;
    int firstDigitDiff = 0;
    int zeroDiff = 0;
    int runZerosA = 0;
    int runZerosB = 0;
    int skippedA = 0;
    int skippedB = 0;

    while (i < lengthA && j < lengthB) {
        if (!inNumber) {
            if (IsDigit(a[i])) {
                runZerosA = SkipLeadingZeros(a, lengthA, i);
                skippedA += runZerosA;
            }
            if (IsDigit(b[j])) {
                runZerosB = SkipLeadingZeros(b, lengthB, j);
                skippedB += runZerosB;
            }
        }
        const bool digitA = IsDigit(a[i]);
        const bool digitB = IsDigit(b[j]);
        const int ca = digitA ? a[i] : FoldCase(a[i]);
        const int cb = digitB ? b[j] : FoldCase(b[j]);

        if (inNumber) {
            if (digitA && digitB) {
                if (firstDigitDiff == 0)
                    firstDigitDiff = ca - cb;
            } else if (digitA) {
                return 1; // a's number is longer
            } else if (digitB) {
                return -1;
            } else {
                if (firstDigitDiff != 0)
                    return firstDigitDiff;
                if (zeroDiff != 0)
                    return zeroDiff;
                if (ca != cb)
                    return ca - cb;
                inNumber = false;
            }
        } else if (digitA && digitB) {
            inNumber = true;
            if (firstDigitDiff == 0)
                firstDigitDiff = ca - cb;
            zeroDiff = runZerosB - runZerosA;
        } else if (ca != cb) {
            return ca - cb;
        }
        ++i;
        ++j;
    }

    const int restA = lengthA - skippedA;
    const int restB = lengthB - skippedB;
    if (inNumber) {
        if (restB < restA && i < lengthA && IsDigit(a[i]))
            return 1;
        if (restA < restB && j < lengthB && IsDigit(b[j]))
            return -1;
        if (firstDigitDiff != 0)
            return firstDigitDiff;
        if (runZerosB != runZerosA)
            return runZerosB - runZerosA;
    }
    return restA - restB;
}

} // namespace jov_text

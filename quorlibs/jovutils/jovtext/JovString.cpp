/*
 * Implements a reference-counted, copy-on-write string for char and char16_t on heap blocks whose
 * header sits directly before the characters. Reads go straight through the character pointer,
 * while edits first secure an unshared block through CopyBeforeWrite or PrepareWrite and then
 * record the new length and terminator. That step can move the text, so edits carry offsets across
 * it, not pointers. A replacement block is allocated before the old one is released, which leaves
 * the string intact if the allocation throws. Conversion and formatting write into a prepared
 * buffer and finish with ReleaseBuffer.
 */
#include "jovtext/JovString.h"

#include "jovtext/jov_format.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <cctype>
#include <new>

namespace jov_text {

namespace detail {
// Constant-initialised, so strings work during static construction and
// destruction of other objects too.
constinit EmptyStringBlock g_emptyString = {{-1, 0, 0}, 0};
} // namespace detail

namespace {

// Gives atomic access to a count stored as a plain integer, so the header stays a trivially
// copyable struct that realloc may move.
std::atomic_ref<std::int32_t> RefCount(CJovStringData* data)
{
    return std::atomic_ref<std::int32_t>(data->nRefs);
}

template <class T>
int TextLength(const T* text)
{
    return int(std::char_traits<T>::length(text));
}

template <class T>
bool IsNullText(const T* text)
{
    // Values up to 0xFFFF are resource ids on Windows, never texts.
    return reinterpret_cast<std::uintptr_t>(text) <= 0xFFFF;
}

// The cast matters for bytes from 0x80 up: where char is signed they would be negative, which
// isspace does not accept. The same holds for toupper and tolower below, and all of them follow
// the current C locale.
bool IsSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}
bool IsSpace(char16_t ch)
{
    return std::iswspace(static_cast<wint_t>(ch)) != 0;
}
char ToUpper(char ch)
{
    return char(std::toupper(static_cast<unsigned char>(ch)));
}
// Maps one UTF-16 unit at a time, so the two halves of a surrogate pair are looked up separately
// and the text length cannot change.
char16_t ToUpper(char16_t ch)
{
    return char16_t(std::towupper(static_cast<wint_t>(ch)));
}
char ToLower(char ch)
{
    return char(std::tolower(static_cast<unsigned char>(ch)));
}
char16_t ToLower(char16_t ch)
{
    return char16_t(std::towlower(static_cast<wint_t>(ch)));
}

// Works only for a pointer to the first character of a block, because it simply steps back over
// the 12 header bytes.
template <class T>
CJovStringData* HeaderOf(T* chars)
{
    return reinterpret_cast<CJovStringData*>(chars) - 1;
}

// Bytes for header, characters and terminator. The limit keeps the total within an int: for
// char16_t the largest capacity is (2147483647 - 12) / 2 - 1 = 1073741816, which needs 2147483646
// bytes.
template <class T>
std::size_t BlockSize(int capacity)
{
    if (capacity > (INT_MAX - int(sizeof(CJovStringData))) / int(sizeof(T)) - 1) {
        throw std::bad_alloc();
    }
    return sizeof(CJovStringData) + (std::size_t(capacity) + 1) * sizeof(T);
}

} // namespace

// ---- buffer management ----

template <class T>
T* CJovStringT<T>::AllocBuffer(int length)
{
    // Zero and negative lengths yield the static empty block, which callers must not write to.
    if (length <= 0) {
        return EmptyData();
    }
    auto* data = static_cast<CJovStringData*>(std::malloc(BlockSize<T>(length)));
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    RefCount(data).store(1, std::memory_order_relaxed);
    // The length starts at the full capacity although the characters are still unset, so the
    // caller has to fill them all or lower it.
    data->nDataLength = length;
    data->nAllocLength = length;
    T* chars = reinterpret_cast<T*>(data + 1);
    chars[length] = 0;
    return chars;
}

template <class T>
void CJovStringT<T>::Release(T* chars) noexcept
{
    if (chars == EmptyData()) {
        return;
    }
    CJovStringData* data = HeaderOf(chars);
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
    // acquire-release order makes the other holders' earlier accesses complete before the block is
    // freed.
    if (RefCount(data).fetch_sub(1, std::memory_order_acq_rel) <= 1) {
        std::free(data);
    }
}

template <class T>
int CJovStringT<T>::GetRefCount() const noexcept
{
    return RefCount(GetData()).load(std::memory_order_relaxed);
}

// ---- construction and assignment ----

template <class T>
CJovStringT<T>::CJovStringT(const T* text) : m_pchData(EmptyData())
{
    if (!IsNullText(text)) {
        AssignCopy(TextLength(text), text);
    }
}

template <class T>
CJovStringT<T>::CJovStringT(const T* text, int count) : m_pchData(EmptyData())
{
    if (!IsNullText(text) && count > 0) {
        AssignCopy(count, text);
    }
}

// A count of zero or less leaves the pointer on the static empty block, and the clamped fill then
// writes nothing into it.
template <class T>
CJovStringT<T>::CJovStringT(T ch, int count) : m_pchData(AllocBuffer(count))
{
    std::fill_n(m_pchData, std::max(count, 0), ch);
}

template <class T>
CJovStringT<T>::CJovStringT(std::basic_string_view<T> text) : m_pchData(EmptyData())
{
    AssignCopy(int(text.size()), text.data());
}

template <class T>
CJovStringT<T>::CJovStringT(const std::basic_string<T>& text) : CJovStringT(std::basic_string_view<T>(text))
{
}

template <class T>
CJovStringT<T>::CJovStringT(const YCHAR* text, CodePageEnum codePage) : m_pchData(EmptyData())
{
    if (!IsNullText(text)) {
        ConvertFrom(text, TextLength(text), codePage);
    }
}

// A negative count means the text is zero-terminated and gets measured here, unlike the same-width
// constructor, where a negative count gives an empty string.
template <class T>
CJovStringT<T>::CJovStringT(const YCHAR* text, int count, CodePageEnum codePage) : m_pchData(EmptyData())
{
    if (!IsNullText(text) && count != 0) {
        ConvertFrom(text, count < 0 ? TextLength(text) : count, codePage);
    }
}

template <class T>
CJovStringT<T>::CJovStringT(const std::basic_string<YCHAR>& text, CodePageEnum codePage)
    : m_pchData(EmptyData())
{
    ConvertFrom(text.data(), int(text.size()), codePage);
}

// Measure, allocate exactly, convert, and take the converted count.
template <class T>
void CJovStringT<T>::ConvertFrom(const YCHAR* text, int count, CodePageEnum codePage)
{
    const int length = jov::text_traits::getConvertedLengthImpl(text, count, codePage);
    if (length <= 0) {
        return;
    }
    T* buffer = PrepareWrite(length);
    // The size passed includes the terminator's slot, which AllocBuffer reserves beyond the
    // capacity.
    const int converted = jov::text_traits::convertImpl(buffer, length + 1, text, count, codePage);
    // On a negative result ReleaseBuffer looks for the first zero instead. PrepareWrite put one at
    // the start, so a conversion that wrote nothing ends as the empty string.
    ReleaseBuffer(converted < 0 ? -1 : converted);
}

template <class T>
CJovStringT<T>::CJovStringT(const CJovStringT& other) noexcept
{
    CJovStringData* data = other.GetData();
    if (data->nRefs < 0) {
        // Only the empty block is never shared, and copying it gives itself.
        m_pchData = EmptyData();
    } else {
        // Relaxed order is enough because other already holds a reference, so the block cannot be
        // freed during the copy.
        RefCount(data).fetch_add(1, std::memory_order_relaxed);
        m_pchData = other.m_pchData;
    }
}

template <class T>
CJovStringT<T>::CJovStringT(CJovStringT&& other) noexcept : m_pchData(other.m_pchData)
{
    // The source gives up its reference without touching the count and stays usable as an empty
    // string.
    other.m_pchData = EmptyData();
}

template <class T>
CJovStringT<T>::~CJovStringT()
{
    Release(m_pchData);
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator=(const CJovStringT& other)
{
    // Covers self-assignment as well as two strings that already share a block; the count is right
    // in both cases.
    if (m_pchData == other.m_pchData) {
        return *this;
    }
    // An empty source must not be counted, so it goes through AssignCopy with length 0, which ends
    // at the static block.
    if ((GetRefCount() < 0 && !IsEmptyBlock()) || other.GetRefCount() < 0) {
        AssignCopy(other.GetLength(), other.m_pchData);
    } else {
        // The new reference is taken before the old one is dropped.
        RefCount(other.GetData()).fetch_add(1, std::memory_order_relaxed);
        Release(m_pchData);
        m_pchData = other.m_pchData;
    }
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator=(CJovStringT&& other) noexcept
{
    MoveFrom(other);
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator=(const T* text)
{
    AssignCopy(IsNullText(text) ? 0 : TextLength(text), text);
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator=(T ch)
{
    AssignCopy(1, &ch);
    return *this;
}

// Replaces the whole text. A block that is unshared and large enough is reused, so its capacity
// may stay above the new length; otherwise a block of exactly count characters takes its place.
template <class T>
void CJovStringT<T>::AssignCopy(int count, const T* chars)
{
    count = std::max(count, 0);
    if (GetRefCount() > 1 || GetAllocLength() < count) {
        // The new block comes first: the characters may lie in the old one.
        T* fresh = AllocBuffer(count);
        std::copy_n(chars, count, fresh);
        Release(m_pchData);
        m_pchData = fresh;
        return;
    }
    if (IsEmptyBlock()) {
        return; // count is 0 here, and the empty block is never written
    }
    // memmove and not memcpy, because the source may be a part of this same block, as when a
    // string is assigned its own tail.
    std::memmove(m_pchData, chars, std::size_t(count) * sizeof(T));
    SetEditedLength(count);
}

template <class T>
void CJovStringT<T>::MoveFrom(CJovStringT& other) noexcept
{
    // With a common block nothing is moved and other keeps its text. This also makes moving a
    // string onto itself harmless, where the steps below would empty it.
    if (m_pchData == other.m_pchData) {
        return;
    }
    Release(m_pchData);
    m_pchData = other.m_pchData;
    other.m_pchData = EmptyData();
}

template <class T>
void CJovStringT<T>::Empty() noexcept
{
    Release(m_pchData);
    m_pchData = EmptyData();
}

template <class T>
void CJovStringT<T>::SetAt(int index, T ch)
{
    // Positions outside the text are ignored, and so is the terminator's own index.
    if (index < 0 || index >= GetLength()) {
        return;
    }
    CopyBeforeWrite();
    m_pchData[index] = ch;
}

// Edits that leave no character give the block up: every empty string is
// the shared empty one.
template <class T>
void CJovStringT<T>::SetEditedLength(int length)
{
    // Expects an unshared block and a length within its capacity, so callers run CopyBeforeWrite
    // or PrepareWrite first.
    if (length == 0) {
        Empty();
        return;
    }
    GetData()->nDataLength = length;
    m_pchData[length] = 0;
}

// ---- direct writing ----

template <class T>
void CJovStringT<T>::CopyBeforeWrite()
{
    // The empty block has the count -1 and is left in place, so a caller that goes on to write
    // must know the string has characters. The extra element copied is the terminator.
    if (GetRefCount() > 1) {
        const int length = GetLength();
        T* fresh = AllocBuffer(length);
        std::copy_n(m_pchData, length + 1, fresh);
        Release(m_pchData);
        m_pchData = fresh;
    }
}

// Makes the block unshared with room for minCapacity characters and keeps the present text and
// length; the caller records the new length afterwards. Growth is exact, with no spare room for
// later appends. An empty string asked for no room still returns the static block.
template <class T>
T* CJovStringT<T>::PrepareWrite(int minCapacity)
{
    const int length = GetLength();
    const int capacity = std::max(minCapacity, length);
    if (IsEmptyBlock()) {
        if (minCapacity > 0) {
            m_pchData = AllocBuffer(minCapacity);
            // AllocBuffer recorded the full capacity as length, but no text exists yet.
            GetData()->nDataLength = 0;
            m_pchData[0] = 0;
        }
    } else if (GetRefCount() > 1) {
        T* fresh = AllocBuffer(capacity);
        std::copy_n(m_pchData, length + 1, fresh);
        HeaderOf(fresh)->nDataLength = length;
        Release(m_pchData);
        m_pchData = fresh;
    } else if (GetAllocLength() < capacity) {
        // realloc carries the header and text along. If it fails, the old block remains valid and
        // m_pchData still points to it.
        void* grown = std::realloc(GetData(), BlockSize<T>(capacity));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        m_pchData = reinterpret_cast<T*>(static_cast<CJovStringData*>(grown) + 1);
        GetData()->nAllocLength = capacity;
    }
    return m_pchData;
}

template <class T>
void CJovStringT<T>::ReleaseBuffer(int newLength)
{
    CopyBeforeWrite();
    if (IsEmptyBlock()) {
        return;
    }
    const int capacity = GetAllocLength();
    if (newLength < 0) {
        // Without a zero in range the search ends at the capacity itself, where the block still
        // has its terminator slot.
        newLength = int(std::find(m_pchData, m_pchData + capacity, T(0)) - m_pchData);
    }
    // Never beyond the block, whatever the caller claims to have written.
    newLength = std::min(newLength, capacity);
    SetEditedLength(newLength);
}

template <class T>
T* CJovStringT<T>::GetBuffer(int length)
{
    if (GetAllocLength() < length) {
        PrepareWrite(length);
    } else {
        CopyBeforeWrite();
    }
    if (!IsEmptyBlock()) {
        length = std::max(length, 0);
        GetData()->nDataLength = length;
        m_pchData[length] = 0;
    }
    return m_pchData;
}

// ---- concatenation ----

template <class T>
void CJovStringT<T>::Append(const T* chars, int count)
{
    if (count <= 0) {
        return;
    }
    const int length = GetLength();
    // The characters may be part of this string, whose block may move.
    const bool inside = chars >= m_pchData && chars < m_pchData + length;
    // Appending "ab" to itself shows why the offset is kept: PrepareWrite(4) may move the block,
    // and the source is then found again at offset 0 of the new one, giving "abab".
    const std::ptrdiff_t offset = chars - m_pchData;
    PrepareWrite(length + count);
    if (inside) {
        chars = m_pchData + offset;
    }
    std::copy_n(chars, count, m_pchData + length);
    GetData()->nDataLength = length + count;
    m_pchData[length + count] = 0;
}

template <class T>
void CJovStringT<T>::AppendString(const CJovStringT& other)
{
    // Skipping an empty operand keeps this string's block shared.
    if (!other.IsEmpty()) {
        Append(other.m_pchData, other.GetLength());
    }
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator+=(const CJovStringT& other)
{
    AppendString(other);
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator+=(const T* text)
{
    if (!IsNullText(text)) {
        Append(text, TextLength(text));
    }
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::operator+=(T ch)
{
    Append(&ch, 1);
    return *this;
}

// ---- substrings ----

template <class T>
CJovStringT<T> CJovStringT<T>::Mid(int start, int count) const
{
    const int length = GetLength();
    // Raising a negative start does not shorten the count: Mid(-2, 3) of "abcdef" is "abc".
    start = std::max(start, 0);
    count = std::max(count, 0);
    if (start > length) {
        return CJovStringT();
    }
    // Comparing with the remaining length avoids start + count, which could overflow for a huge
    // count.
    count = std::min(count, length - start);
    if (start == 0 && count == length) {
        return *this;
    }
    return CJovStringT(m_pchData + start, count);
}

template <class T>
CJovStringT<T> CJovStringT<T>::Mid(int start) const
{
    return Mid(start, GetLength());
}

template <class T>
CJovStringT<T> CJovStringT<T>::Left(int count) const
{
    count = std::max(count, 0);
    if (count >= GetLength()) {
        return *this;
    }
    return CJovStringT(m_pchData, count);
}

template <class T>
CJovStringT<T> CJovStringT<T>::Right(int count) const
{
    count = std::max(count, 0);
    const int length = GetLength();
    if (count >= length) {
        return *this;
    }
    return CJovStringT(m_pchData + length - count, count);
}

// ---- in-place edits ----

template <class T>
int CJovStringT<T>::Delete(int index, int count)
{
    index = std::max(index, 0);
    const int length = GetLength();
    // An index past the end makes this negative, and the check below then returns the length
    // unchanged.
    count = std::min(count, length - index);
    if (count <= 0 || index >= length) {
        return length;
    }
    CopyBeforeWrite();
    // Moves the tail down with its terminator: deleting 2 characters at index 1 of "abcdef" copies
    // "def" to index 1, giving "adef".
    std::copy(m_pchData + index + count, m_pchData + length + 1, m_pchData + index);
    SetEditedLength(length - count);
    return length - count;
}

template <class T>
int CJovStringT<T>::Remove(T ch)
{
    const int length = GetLength();
    T* first = std::find(m_pchData, m_pchData + length, ch);
    if (first == m_pchData + length) {
        return 0;
    }
    // CopyBeforeWrite may switch to another block, so the first match is kept as an offset.
    const std::ptrdiff_t offset = first - m_pchData;
    CopyBeforeWrite();
    T* end = std::remove(m_pchData + offset, m_pchData + length, ch);
    SetEditedLength(int(end - m_pchData));
    // Read again from the string, because removing every character has already released the block
    // that end points into.
    const int newLength = GetLength();
    return length - newLength;
}

template <class T>
int CJovStringT<T>::Replace(T oldCh, T newCh)
{
    if (oldCh == newCh) {
        return 0;
    }
    const int length = GetLength();
    // Searching first means a text without oldCh is not copied away from its other holders.
    if (std::find(m_pchData, m_pchData + length, oldCh) == m_pchData + length) {
        return 0;
    }
    CopyBeforeWrite();
    int replaced = 0;
    for (int i = 0; i < length; ++i) {
        if (m_pchData[i] == oldCh) {
            m_pchData[i] = newCh;
            ++replaced;
        }
    }
    return replaced;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::TrimRight()
{
    const int length = GetLength();
    // Start of the whitespace run that reaches the current position, or -1. In "a b  " the run at
    // 1 is dropped at the b, the next starts at 3, and the text is cut there to "a b".
    int runStart = -1;
    for (int i = 0; i < length; ++i) {
        if (IsSpace(m_pchData[i])) {
            if (runStart < 0) {
                runStart = i;
            }
        } else {
            runStart = -1;
        }
    }
    if (runStart >= 0) {
        CopyBeforeWrite();
        SetEditedLength(runStart);
    }
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::TrimLeft()
{
    const int length = GetLength();
    int first = 0;
    while (first < length && IsSpace(m_pchData[first])) {
        ++first;
    }
    if (first > 0) {
        CopyBeforeWrite();
        // Includes the terminator. The ranges overlap, which std::copy permits when moving towards
        // the front.
        std::copy(m_pchData + first, m_pchData + length + 1, m_pchData);
        SetEditedLength(length - first);
    }
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::Trim()
{
    // Trimming the right end first leaves TrimLeft fewer characters to move.
    TrimRight();
    return TrimLeft();
}

template <class T>
CJovStringT<T>& CJovStringT<T>::MakeUpper()
{
    if (!IsEmpty()) {
        CopyBeforeWrite();
        std::transform(m_pchData, m_pchData + GetLength(), m_pchData, [](T ch) { return ToUpper(ch); });
    }
    return *this;
}

template <class T>
CJovStringT<T>& CJovStringT<T>::MakeLower()
{
    if (!IsEmpty()) {
        CopyBeforeWrite();
        std::transform(m_pchData, m_pchData + GetLength(), m_pchData, [](T ch) { return ToLower(ch); });
    }
    return *this;
}

// ---- search, comparison, tokens ----

template <class T>
int CJovStringT<T>::Find(T ch, int start) const noexcept
{
    const int length = GetLength();
    start = std::max(start, 0);
    // The terminator is not part of the search, and an empty string never matches.
    if (start >= length) {
        return -1;
    }
    const T* found = std::find(m_pchData + start, m_pchData + length, ch);
    return found == m_pchData + length ? -1 : int(found - m_pchData);
}

template <class T>
int CJovStringT<T>::Find(const T* text, int start) const noexcept
{
    const int length = GetLength();
    start = std::max(start, 0);
    // Because of this check an empty search text is found at start in a non-empty string, but not
    // at or past the end.
    if (IsNullText(text) || start >= length) {
        return -1;
    }
    const auto position = View().find(text, std::size_t(start));
    return position == std::basic_string_view<T>::npos ? -1 : int(position);
}

template <class T>
int CJovStringT<T>::ReverseFind(T ch) const noexcept
{
    const auto position = View().rfind(ch);
    return position == std::basic_string_view<T>::npos ? -1 : int(position);
}

// Stops at the first zero on either side, so characters after an embedded zero do not count here,
// while the operators on two strings compare full lengths. A null text compares as empty.
template <class T>
int CJovStringT<T>::Compare(const T* text) const noexcept
{
    if (IsNullText(text)) {
        text = EmptyData();
    }
    const T* a = m_pchData;
    for (;; ++a, ++text) {
        if (*a != *text) {
            // For char, lt compares as unsigned char, so bytes from 0x80 up sort after ASCII.
            return std::char_traits<T>::lt(*a, *text) ? -1 : 1;
        }
        if (*a == 0) {
            return 0;
        }
    }
}

template <class T>
int CJovStringT<T>::CompareNoCase(const T* text) const noexcept
{
    if (IsNullText(text)) {
        text = EmptyData();
    }
    const T* a = m_pchData;
    for (;; ++a, ++text) {
        const T left = ToLower(*a);
        const T right = ToLower(*text);
        if (left != right) {
            // Order follows the lower-case forms: "_" (0x5F) sorts before "A", which is compared
            // as "a" (0x61).
            return std::char_traits<T>::lt(left, right) ? -1 : 1;
        }
        if (left == 0) {
            return 0;
        }
    }
}

// The caller starts with position 0 and repeats until it becomes -1; an empty result alone does
// not mean the end when keepEmpty is set. With "," the text "a,,b" gives "a", "", "b" when empty
// tokens are kept and "a", "b" otherwise.
template <class T>
CJovStringT<T> CJovStringT<T>::Tokenize(const T* delimiters, int& position, bool keepEmpty) const
{
    if (position < 0) {
        return CJovStringT();
    }
    const int length = GetLength();
    // Without delimiters the whole rest is one token, and the following call reports the end.
    if (IsNullText(delimiters) || *delimiters == 0) {
        if (position < length) {
            const int start = position;
            position = length;
            return Mid(start);
        }
        position = -1;
        return CJovStringT();
    }
    const std::basic_string_view<T> set(delimiters);
    auto isDelimiter = [&](T ch) { return set.find(ch) != std::basic_string_view<T>::npos; };
    int start = position;
    if (!keepEmpty) {
        while (start < length && isDelimiter(m_pchData[start])) {
            ++start;
        }
    }
    if (start >= length) {
        position = -1;
        return CJovStringT();
    }
    int end = start;
    while (end < length && !isDelimiter(m_pchData[end])) {
        ++end;
    }
    // Steps over one delimiter only, so the next one can yield an empty token. A delimiter at the
    // very end yields none, since position then equals the length.
    position = end < length ? end + 1 : end;
    return Mid(start, end - start);
}

// ---- formatting ----

// Measures in a local buffer first so that a short text costs one exact
// allocation; longer texts are tried in the string's own buffer with growing
// room, and a text beyond the last size is replaced by a marked stub.
template <class T>
void CJovStringT<T>::FormatV(const T* format, va_list args)
{
    if (IsNullText(format)) {
        Empty();
        return;
    }
    constexpr int localSize = 2048;
    constexpr int largestSize = 131072;
    T local[localSize];
    va_list pass;
    // Each formatting pass uses up its argument list, so every attempt works on a fresh copy of
    // args.
    va_copy(pass, args);
    int count = FormatBounded(local, localSize, format, pass);
    va_end(pass);
    if (count == 0) {
        Empty();
        return;
    }
    // The arguments may point into this string: format into a new buffer
    // and take it over at the end.
    CJovStringT target;
    if (count > 0) {
        // The text length is known from the first pass, and the additional character is the
        // terminator's.
        T* buffer = target.PrepareWrite(count + 1);
        va_copy(pass, args);
        const int written = FormatBounded(buffer, count + 1, format, pass);
        va_end(pass);
        target.ReleaseBuffer(written);
        MoveFrom(target);
        return;
    }
    // Tries 8192, 32768 and 131072 characters. The factor of 4 has to land exactly on largestSize,
    // or the stub branch would not be reached.
    for (int size = localSize * 4; size <= largestSize; size *= 4) {
        T* buffer = target.PrepareWrite(size);
        va_copy(pass, args);
        count = FormatBounded(buffer, size, format, pass);
        va_end(pass);
        if (count >= 0) {
            target.ReleaseBuffer(count);
            break;
        }
        if (size == largestSize) {
            buffer[0] = T('!');
            buffer[1] = T('#');
            buffer[2] = T('!');
            target.ReleaseBuffer(100);
        }
    }
    MoveFrom(target);
}

// The header declares these two instantiations extern, so other sources link to the member code
// generated here.
template class CJovStringT<char>;
template class CJovStringT<char16_t>;

// ---- free functions ----

CJovStringUtf8::CJovStringUtf8(const char16_t* text) : CJovStringA(text, jov::text_traits::cpUtf8)
{
}

// A negative count measures the text up to its terminator; zero gives an empty string.
CJovStringUtf8::CJovStringUtf8(const char16_t* text, int count)
    : CJovStringA(text, count, jov::text_traits::cpUtf8)
{
}

CJovStringUtf8::CJovStringUtf8(const CJovStringW& text)
    : CJovStringA(text.GetString(), text.GetLength(), jov::text_traits::cpUtf8)
{
}

CJovStringUtf8::CJovStringUtf8(std::u16string_view text)
    : CJovStringA(text.data(), int(text.size()), jov::text_traits::cpUtf8)
{
}

// Passes the stored length, so the bytes are not measured again up to the first zero.
CJovStringW CJovStringUtf8::ToWide() const
{
    return CJovStringW(GetString(), GetLength(), jov::text_traits::cpUtf8);
}

CJovStringA ToNarrow(const CJovStringW& text, CodePageEnum codePage)
{
    return CJovStringA(text.GetString(), text.GetLength(), codePage);
}

CJovStringW ToWide(const CJovStringA& text, CodePageEnum codePage)
{
    return CJovStringW(text.GetString(), text.GetLength(), codePage);
}

// Needs a last named parameter called format in the enclosing function, since va_start refers to
// it. It declares args, so it can be used once per scope.
#define JOV_FORMAT_INTO(result)                                                                                       \
    va_list args;                                                                                                      \
    va_start(args, format);                                                                                            \
    result.FormatV(format, args);                                                                                      \
    va_end(args)

CJovStringA Format(const char* format, ...)
{
    CJovStringA result;
    JOV_FORMAT_INTO(result);
    return result;
}

CJovStringW Format(const char16_t* format, ...)
{
    CJovStringW result;
    JOV_FORMAT_INTO(result);
    return result;
}

template <class T>
void CJovStringT<T>::Format(const T* format, ...)
{
    JOV_FORMAT_INTO((*this));
}

// The class instantiations above cover only members defined before them, so Format, whose
// definition follows them, is instantiated separately.
template void CJovStringT<char>::Format(const char*, ...);
template void CJovStringT<char16_t>::Format(const char16_t*, ...);

#undef JOV_FORMAT_INTO

} // namespace jov_text

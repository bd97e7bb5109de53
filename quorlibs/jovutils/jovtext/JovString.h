#pragma once

// The SDK's reference-counted string with copy-on-write. A string object is
// one pointer to the characters of a heap block that starts with a small
// header (reference count, length, capacity). Copies share the block; a
// holder that changes the text first takes a copy of its own.
//
// Wide strings hold UTF-16 code units in char16_t, narrow strings bytes in a
// code page. Empty strings all point at one static, never-counted block.

#include "jovtext/text_traits.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace jov_text {

using jov::text_traits::CodePageEnum;

struct CJovStringData {
    std::int32_t nRefs;        // holders; negative: never shared (the empty block)
    std::int32_t nDataLength;  // characters in use, terminator not counted
    std::int32_t nAllocLength; // characters that fit, terminator not counted
};
static_assert(sizeof(CJovStringData) == 12);

namespace detail {
// The shared empty block: wide enough for a 16-bit zero, so the narrow and
// the wide string use the same one.
struct EmptyStringBlock {
    CJovStringData header;
    char16_t zero;
};
extern EmptyStringBlock g_emptyString;
} // namespace detail

template <class T>
class CJovStringT {
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, char16_t>);

public:
    using XCHAR = T;
    // The character type of the other instance, used by the conversions.
    using YCHAR = std::conditional_t<std::is_same_v<T, char>, char16_t, char>;

    CJovStringT() noexcept : m_pchData(EmptyData()) {}
    // Every pointer value up to 0xFFFF counts as null.
    CJovStringT(const T* text);
    CJovStringT(const T* text, int count);
    CJovStringT(T ch, int count);
    explicit CJovStringT(std::basic_string_view<T> text);
    explicit CJovStringT(const std::basic_string<T>& text);

    // Conversions from the other character width through a code page;
    // invalid input gives the empty string.
    explicit CJovStringT(const YCHAR* text, CodePageEnum codePage = jov::text_traits::cpSystem);
    CJovStringT(const YCHAR* text, int count, CodePageEnum codePage);
    explicit CJovStringT(const std::basic_string<YCHAR>& text,
                         CodePageEnum codePage = jov::text_traits::cpSystem);

    CJovStringT(const CJovStringT& other) noexcept;
    CJovStringT(CJovStringT&& other) noexcept;
    ~CJovStringT();

    CJovStringT& operator=(const CJovStringT& other);
    CJovStringT& operator=(CJovStringT&& other) noexcept;
    CJovStringT& operator=(const T* text);
    CJovStringT& operator=(T ch);

    void AssignCopy(int count, const T* chars);
    void MoveFrom(CJovStringT& other) noexcept;
    void Empty() noexcept;

    // The shared empty representation.
    static T* EmptyData() noexcept { return reinterpret_cast<T*>(&detail::g_emptyString.zero); }

    int GetLength() const noexcept { return GetData()->nDataLength; }
    bool IsEmpty() const noexcept { return GetData()->nDataLength == 0; }
    int GetAllocLength() const noexcept { return GetData()->nAllocLength; }
    // The holder count of the buffer (-1 for the shared empty one).
    int GetRefCount() const noexcept;
    const T* GetString() const noexcept { return m_pchData; }
    operator const T*() const noexcept { return m_pchData; }
    T GetAt(int index) const noexcept { return m_pchData[index]; }
    T operator[](int index) const noexcept { return m_pchData[index]; }
    void SetAt(int index, T ch);
    std::basic_string_view<T> View() const noexcept { return {m_pchData, std::size_t(GetLength())}; }

    // Direct writing.
    void CopyBeforeWrite();
    T* PrepareWrite(int minCapacity);
    void ReleaseBuffer(int newLength = -1);
    T* GetBuffer(int length);
    T* GetBuffer() { return GetBuffer(GetLength()); }

    // Concatenation.
    void Append(const T* chars, int count);
    void AppendString(const CJovStringT& other);
    void AppendChar(T ch) { Append(&ch, 1); }
    CJovStringT& operator+=(const CJovStringT& other);
    CJovStringT& operator+=(const T* text);
    CJovStringT& operator+=(T ch);

    // Substrings; a range that is the whole string shares the buffer.
    CJovStringT Mid(int start, int count) const;
    CJovStringT Mid(int start) const;
    CJovStringT Left(int count) const;
    CJovStringT Right(int count) const;

    // In-place edits.
    int Delete(int index, int count = 1);
    int Remove(T ch);
    int Replace(T oldCh, T newCh);
    CJovStringT& Trim();
    CJovStringT& TrimRight();
    CJovStringT& TrimLeft();
    CJovStringT& MakeUpper();
    CJovStringT& MakeLower();

    // Search, comparison and tokens.
    int Find(T ch, int start = 0) const noexcept;
    int Find(const T* text, int start = 0) const noexcept;
    int ReverseFind(T ch) const noexcept;
    int Compare(const T* text) const noexcept;
    int CompareNoCase(const T* text) const noexcept;
    CJovStringT Tokenize(const T* delimiters, int& position, bool keepEmpty = false) const;

    // printf-style formatting with the SDK's conventions (see jov_format.h).
    void Format(const T* format, ...);
    void FormatV(const T* format, va_list args);

private:
    CJovStringData* GetData() const noexcept { return reinterpret_cast<CJovStringData*>(m_pchData) - 1; }
    bool IsEmptyBlock() const noexcept { return m_pchData == EmptyData(); }
    static T* AllocBuffer(int length);
    static void Release(T* chars) noexcept;
    void ConvertFrom(const YCHAR* text, int count, CodePageEnum codePage);
    void SetEditedLength(int length);

    T* m_pchData;
};

extern template class CJovStringT<char>;
extern template class CJovStringT<char16_t>;

using CJovStringA = CJovStringT<char>;
using CJovStringW = CJovStringT<char16_t>;

// A narrow string whose bytes are UTF-8.
class CJovStringUtf8 : public CJovStringA {
public:
    CJovStringUtf8() = default;
    explicit CJovStringUtf8(const char16_t* text);
    CJovStringUtf8(const char16_t* text, int count);
    explicit CJovStringUtf8(const CJovStringW& text);
    explicit CJovStringUtf8(std::u16string_view text);
    CJovStringW ToWide() const;
};

CJovStringA ToNarrow(const CJovStringW& text, CodePageEnum codePage = jov::text_traits::cpSystem);
CJovStringW ToWide(const CJovStringA& text, CodePageEnum codePage = jov::text_traits::cpSystem);

CJovStringA Format(const char* format, ...);
CJovStringW Format(const char16_t* format, ...);

template <class T>
CJovStringT<T> operator+(const CJovStringT<T>& left, const CJovStringT<T>& right)
{
    CJovStringT<T> result(left);
    result.AppendString(right);
    return result;
}
template <class T>
CJovStringT<T> operator+(const CJovStringT<T>& left, const T* right)
{
    CJovStringT<T> result(left);
    result += right;
    return result;
}
template <class T>
CJovStringT<T> operator+(const T* left, const CJovStringT<T>& right)
{
    CJovStringT<T> result(left);
    result.AppendString(right);
    return result;
}
template <class T>
CJovStringT<T> operator+(const CJovStringT<T>& left, T right)
{
    CJovStringT<T> result(left);
    result.AppendChar(right);
    return result;
}

template <class T>
bool operator==(const CJovStringT<T>& left, const CJovStringT<T>& right) noexcept
{
    return left.View() == right.View();
}
template <class T>
bool operator==(const CJovStringT<T>& left, const T* right) noexcept
{
    return left.Compare(right) == 0;
}
template <class T>
auto operator<=>(const CJovStringT<T>& left, const CJovStringT<T>& right) noexcept
{
    return left.View() <=> right.View();
}

} // namespace jov_text

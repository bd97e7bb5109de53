#pragma once

// The choices of an option string: a sequence of (key, text) pairs with the
// interface of a vector and the semantics of a plain value. Copies share one
// immutable table until one of them is changed, and a list may show a window
// of another's table, so that many choices offering a record of one large
// catalogue cost no copy of its texts.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

// One choice: the key that is stored and sent, and the text that is shown.
using OptionPair = std::pair<std::u16string, std::u16string>;

class OptionList
{
public:
    using value_type = OptionPair;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = OptionPair&;
    using const_reference = const OptionPair&;
    using pointer = OptionPair*;
    using const_pointer = const OptionPair*;
    using iterator = OptionPair*;
    using const_iterator = const OptionPair*;

    OptionList() = default;
    OptionList(std::initializer_list<OptionPair> options);
    template <class InputIt>
    OptionList(InputIt first, InputIt last) : OptionList(std::vector<OptionPair>(first, last))
    {
    }
    explicit OptionList(std::vector<OptionPair> options);
    OptionList(const OptionList&) = default;
    OptionList& operator=(const OptionList&) = default;
    // A list moved from is empty.
    OptionList(OptionList&& other) noexcept
        : m_table(std::move(other.m_table)), m_first(std::exchange(other.m_first, 0)),
          m_count(std::exchange(other.m_count, 0))
    {
    }
    OptionList& operator=(OptionList&& other) noexcept
    {
        if (this != &other) {
            m_table = std::move(other.m_table);
            m_first = std::exchange(other.m_first, 0);
            m_count = std::exchange(other.m_count, 0);
        }
        return *this;
    }

    // `count` options of `source` from position `first` on, sharing its
    // table; positions beyond its end are left out.
    static OptionList Window(const OptionList& source, size_type first, size_type count);

    size_type size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_count; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const OptionPair* data() const { return m_table ? m_table->data() + m_first : nullptr; }
    const OptionPair& operator[](size_type i) const { return data()[i]; }
    const OptionPair& at(size_type i) const;
    const OptionPair& front() const { return data()[0]; }
    const OptionPair& back() const { return data()[m_count - 1]; }

    // Access for change makes the table this list's own first.
    iterator begin() { return data(); }
    iterator end() { return data() + m_count; }
    OptionPair* data() { return Own().data(); }
    OptionPair& operator[](size_type i) { return data()[i]; }
    OptionPair& at(size_type i);
    OptionPair& front() { return data()[0]; }
    OptionPair& back() { return data()[m_count - 1]; }

    void reserve(size_type capacity);
    void clear();
    void push_back(const OptionPair& option);
    void push_back(OptionPair&& option);
    template <class... Args>
    OptionPair& emplace_back(Args&&... args)
    {
        OptionPair& added = Own().emplace_back(std::forward<Args>(args)...);
        ++m_count;
        return added;
    }
    iterator insert(const_iterator position, const OptionPair& option);
    iterator insert(const_iterator position, OptionPair&& option);
    template <class InputIt>
    iterator insert(const_iterator position, InputIt first, InputIt last)
    {
        const auto offset = position - cbegin();
        std::vector<OptionPair>& table = Own();
        const auto before = table.size();
        table.insert(table.begin() + offset, first, last);
        m_count += table.size() - before;
        return table.data() + offset;
    }
    iterator erase(const_iterator position);
    iterator erase(const_iterator first, const_iterator last);
    void resize(size_type count);

    friend bool operator==(const OptionList& a, const OptionList& b);

private:
    // The table holding exactly this list's options, held by this list alone.
    std::vector<OptionPair>& Own();

    std::shared_ptr<std::vector<OptionPair>> m_table;
    size_type m_first = 0;
    size_type m_count = 0;
};

} // namespace jov::cloud::vr2

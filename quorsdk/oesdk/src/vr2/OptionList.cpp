#include "vr2/OptionList.h"

#include <algorithm>
#include <stdexcept>

namespace jov::cloud::vr2 {

OptionList::OptionList(std::initializer_list<OptionPair> options) : OptionList(std::vector<OptionPair>(options)) {}

OptionList::OptionList(std::vector<OptionPair> options)
    : m_table(std::make_shared<std::vector<OptionPair>>(std::move(options)))
{
    m_count = m_table->size();
}

OptionList OptionList::Window(const OptionList& source, size_type first, size_type count)
{
    OptionList window;
    if (first >= source.m_count)
        return window;
    window.m_table = source.m_table;
    window.m_first = source.m_first + first;
    window.m_count = std::min(count, source.m_count - first);
    return window;
}

const OptionPair& OptionList::at(size_type i) const
{
    if (i >= m_count)
        throw std::out_of_range("OptionList::at");
    return (*this)[i];
}

OptionPair& OptionList::at(size_type i)
{
    if (i >= m_count)
        throw std::out_of_range("OptionList::at");
    return (*this)[i];
}

std::vector<OptionPair>& OptionList::Own()
{
    if (!m_table) {
        m_table = std::make_shared<std::vector<OptionPair>>();
    } else if (m_table.use_count() != 1 || m_first != 0 || m_count != m_table->size()) {
        const OptionPair* first = m_table->data() + m_first;
        m_table = std::make_shared<std::vector<OptionPair>>(first, first + m_count);
        m_first = 0;
    }
    return *m_table;
}

void OptionList::reserve(size_type capacity)
{
    if (capacity > m_count || (m_table && m_table.use_count() == 1))
        Own().reserve(capacity);
}

void OptionList::clear()
{
    if (m_table && m_table.use_count() == 1)
        m_table->clear();
    else
        m_table.reset();
    m_first = 0;
    m_count = 0;
}

void OptionList::push_back(const OptionPair& option)
{
    Own().push_back(option);
    ++m_count;
}

void OptionList::push_back(OptionPair&& option)
{
    Own().push_back(std::move(option));
    ++m_count;
}

OptionList::iterator OptionList::insert(const_iterator position, const OptionPair& option)
{
    const auto offset = position - cbegin();
    std::vector<OptionPair>& table = Own();
    table.insert(table.begin() + offset, option);
    ++m_count;
    return table.data() + offset;
}

OptionList::iterator OptionList::insert(const_iterator position, OptionPair&& option)
{
    const auto offset = position - cbegin();
    std::vector<OptionPair>& table = Own();
    table.insert(table.begin() + offset, std::move(option));
    ++m_count;
    return table.data() + offset;
}

OptionList::iterator OptionList::erase(const_iterator position)
{
    return erase(position, position + 1);
}

OptionList::iterator OptionList::erase(const_iterator first, const_iterator last)
{
    const auto from = first - cbegin();
    const auto to = last - cbegin();
    std::vector<OptionPair>& table = Own();
    table.erase(table.begin() + from, table.begin() + to);
    m_count = table.size();
    return table.data() + from;
}

void OptionList::resize(size_type count)
{
    Own().resize(count);
    m_count = count;
}

bool operator==(const OptionList& a, const OptionList& b)
{
    if (a.m_count != b.m_count)
        return false;
    if (a.m_count == 0 || (a.m_table == b.m_table && a.m_first == b.m_first))
        return true;
    return std::equal(a.begin(), a.end(), b.begin());
}

} // namespace jov::cloud::vr2

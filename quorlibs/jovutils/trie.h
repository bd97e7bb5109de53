#pragma once

// A character trie over a fixed alphabet: one child per symbol and a 16-bit
// value index in every node. The alphabet gives IndexOf (character -> 0 to
// size - 1, or -1 after reporting the miss) and its size.

#include "jovsys/jov_logging.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace jov {

template <class Alphabet> class Trie {
public:
    static constexpr std::uint16_t noValue = 0xFFFF;

    struct Node {
        std::array<std::unique_ptr<Node>, Alphabet::size> children;
        std::uint16_t value = noValue;
    };

    // The value index stored for the text; none when the text has no value
    // or holds a character outside the alphabet (a failed check, and
    // `outside` set when given). The empty text looks at the root.
    template <class Char> std::optional<std::uint16_t> Find(const Char* text, int length, bool* outside = nullptr) const
    {
        const Node* node = &m_root;
        for (int i = 0; i < length; ++i) {
            const int index = SymbolOf(text[i]);
            if (index < 0) {
                if (outside != nullptr) {
                    *outside = true;
                }
                return std::nullopt;
            }
            node = node->children[std::size_t(index)].get();
            if (node == nullptr) {
                return std::nullopt;
            }
        }
        if (node->value == noValue) {
            return std::nullopt;
        }
        return node->value;
    }

    // The node of the text, created with the missing nodes on its way; null
    // when a character lies outside the alphabet (a failed check).
    template <class Char> Node* MakeNode(const Char* text, int length)
    {
        Node* node = &m_root;
        for (int i = 0; i < length; ++i) {
            const int index = SymbolOf(text[i]);
            if (index < 0) {
                return nullptr;
            }
            auto& child = node->children[std::size_t(index)];
            if (!child) {
                child = std::make_unique<Node>();
            }
            node = child.get();
        }
        return node;
    }

private:
    template <class Char> static int SymbolOf(Char ch)
    {
        using Unsigned = std::make_unsigned_t<Char>;
        const int index = Alphabet::IndexOf(char16_t(Unsigned(ch)));
        if (index < 0) {
            jov_logging::DbgChk("trie", __LINE__, "");
        }
        return index;
    }

    Node m_root;
};

} // namespace jov

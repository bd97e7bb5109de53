#pragma once

#include "json/JsonTypes.h"
#include "vr2/mfkArenaAllocator.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

class mfkInterfaceData;

// One named interface of a live-model component. Its data items live in the
// interface, their values in its memory pool, and its index reaches each
// item with a string id under "oem.name.id".
class mfkInterfaceBase
{
public:
    using PoolAllocator = rapidjson::MemoryPoolAllocator<>;
    // Small chunks: a configuration has thousands of interfaces, most of
    // them holding a few values; larger values get a chunk of their own.
    static constexpr std::size_t PoolChunk = 4096;

    mfkInterfaceBase();
    virtual ~mfkInterfaceBase();
    mfkInterfaceBase(const mfkInterfaceBase&) = delete;
    mfkInterfaceBase& operator=(const mfkInterfaceBase&) = delete;

    // Reads "name", "oem" and "version"; the interfaces read their own
    // members after them.
    virtual bool Read(const json::Value& object);
    // The member `key` of the item with this id; nullptr when either is
    // missing.
    virtual const json::Value* GetValue(const std::u16string& id, const std::u16string& key) const;
    // Replaces the member `key` of the item with this id by a copy of
    // `value`; a missing item or member is not created.
    virtual void SetValue(const std::u16string& id, const std::u16string& key, const json::Value& value);

    // Enters an item under its id; a later item with the same id replaces an
    // earlier one. An interface without name or oem indexes nothing: none of
    // its items can be addressed.
    void IndexItem(std::u16string_view id, mfkInterfaceData* item);
    // Orders the index once the items are read, so that looking an id up
    // takes a binary search; the items of an index left unordered are
    // searched one by one.
    void FinishIndex();
    // Makes room for `values` more values, so that a reader that counts
    // what it is about to read makes one block for them instead of a
    // growing series. Only a hint: no value is made by it.
    void ExpectValues(std::size_t values);
    // Items, their members and lists, the value store and the index made
    // after this draw on the arena (nullptr: on the heap). A configuration's
    // reader sets it before reading the interface.
    void UseArena(mfkArenaPtr arena);
    const mfkArenaPtr& Arena() const { return m_arena; }
    template <class T>
    mfkArenaAllocator<T> Memory() const
    {
        return mfkArenaAllocator<T>(m_arena);
    }
    PoolAllocator& Pool();
    // A deep copy of `value` kept by the interface. Its holders share the
    // interface's value store, so the value and the pool memory behind its
    // strings stay valid as long as any of them holds it.
    boost::shared_ptr<json::Value> MakeValue(const json::Value& value);
    std::size_t IndexSize() const;

    json::OptionalText name;
    json::OptionalText oem;
    json::OptionalText version;

private:
    mfkInterfaceData* FindItem(const std::u16string& id) const;

    // The values of every item with the pool their strings live in, made
    // with the first value.
    struct ValueStore;
    ValueStore& Store();

    // The items indexed under one oem and name, by id: an interface has
    // one oem and name, so its items are kept under their ids alone rather
    // than under a key made of all three for each. One list rather than a
    // tree of entries: a configuration indexes hundreds of thousands of
    // items.
    struct IndexGroup
    {
        std::u16string oem;
        std::u16string name;
        // In the order indexed, or, while `sorted`, ordered by id with one
        // entry per id, the item indexed last.
        using Entry = std::pair<std::u16string, mfkInterfaceData*>;
        std::vector<Entry, mfkArenaAllocator<Entry>> items;
        bool sorted = true;
    };
    // Calls `f` with each group of `self` in the order they were made.
    template <class Self, class F>
    static void ForEachGroup(Self& self, F f);
    // The group of the interface's oem and name in `self`; nullptr when
    // there is none.
    template <class Self>
    static auto FindGroup(Self& self) -> decltype(&self.m_firstGroup);
    // That group, made when it is missing; nullptr without oem or name.
    IndexGroup* GroupToIndex();

    mfkArenaPtr m_arena;
    // Declared before the index and every derived member, so it goes last.
    boost::shared_ptr<ValueStore> m_store;
    // An interface has one oem and name while it is read, so its first
    // group is kept in place; others come only from changing them between
    // reads.
    IndexGroup m_firstGroup;
    bool m_hasFirstGroup = false;
    std::vector<IndexGroup> m_laterGroups;
};

} // namespace jov::cloud::vr2

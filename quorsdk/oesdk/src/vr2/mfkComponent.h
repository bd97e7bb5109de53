#pragma once

#include "json/JsonTypes.h"
#include "vr2/mfkArenaAllocator.h"
#include "vr2/mfkInterfaceBase.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace jov::cloud::vr2 {

// One component of a live machine model: its interfaces by name. Values are
// addressed by a dotted path "oem.interface.id.key"; copies of a component
// share its interfaces.
class mfkComponent
{
public:
    using InterfaceMap = std::map<std::u16string, boost::shared_ptr<mfkInterfaceBase>, std::less<std::u16string>,
                                  mfkArenaAllocator<std::pair<const std::u16string, boost::shared_ptr<mfkInterfaceBase>>>>;

    // The interfaces read, their items and the interface map draw on the
    // arena (none: on the heap).
    bool Read(const json::Value& object, const mfkArenaPtr& arena = {});
    virtual const json::Value* GetValue(std::u16string_view path) const;
    virtual void SetValue(std::u16string_view path, const json::Value& value);

    // The interface of this name when it is of class T; nullptr otherwise.
    template <class T>
    T* Interface(const std::u16string& name) const
    {
        const auto found = interfaces.find(name);
        return found == interfaces.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }

    json::OptionalText description;
    InterfaceMap interfaces;
    json::OptionalText uuid;

protected:
    // Copies share the interfaces; moves hand them over, so a growing list of
    // components does not copy every interface map.
    mfkComponent() = default;
    mfkComponent(const mfkComponent&) = default;
    mfkComponent(mfkComponent&&) noexcept = default;
    mfkComponent& operator=(const mfkComponent&) = default;
    mfkComponent& operator=(mfkComponent&&) noexcept = default;
    ~mfkComponent() = default;

private:
    mfkInterfaceBase* FindPathInterface(const std::array<std::u16string, 4>& tokens) const;
};

// Up to four tokens of a value path: runs of "." separate them, leading
// dots are skipped, text after the fourth is ignored; missing ones are empty.
std::array<std::u16string, 4> SplitMfkPath(std::u16string_view path);

} // namespace jov::cloud::vr2

#include "vr2/mfkComponent.h"

#include "json/JsonRead.h"
#include "vr2/mfkInterfaces.h"

namespace jov::cloud::vr2 {

std::array<std::u16string, 4> SplitMfkPath(std::u16string_view path)
{
    std::array<std::u16string, 4> tokens;
    std::size_t at = 0;
    for (std::u16string& token : tokens) {
        at = path.find_first_not_of(u'.', at);
        if (at == std::u16string_view::npos)
            break;
        const std::size_t end = path.find(u'.', at);
        token = std::u16string(path.substr(at, end == std::u16string_view::npos ? std::u16string_view::npos : end - at));
        if (end == std::u16string_view::npos)
            break;
        at = end;
    }
    return tokens;
}

bool mfkComponent::Read(const json::Value& object, const mfkArenaPtr& arena)
{
    json::GetOptionalString(u"description", description, object);
    // Cleared, and drawing on the arena.
    interfaces = InterfaceMap(InterfaceMap::allocator_type(arena));
    if (const json::Value* list = json::FindPresentMember(object, u"interfaces"); list && list->IsArray()) {
        for (const json::Value& element : list->GetArray()) {
            const json::Value* name = json::FindPresentMember(element, u"name");
            if (!name || !name->IsString())
                continue;
            std::u16string interfaceName(name->GetString(), name->GetStringLength());
            boost::shared_ptr<mfkInterfaceBase> made = MakeMfkInterface(interfaceName, arena);
            if (!made)
                continue;
            made->Read(element);
            made->FinishIndex();
            interfaces.insert_or_assign(std::move(interfaceName), std::move(made));
        }
    }
    json::GetOptionalString(u"uuid", uuid, object);
    return true;
}

mfkInterfaceBase* mfkComponent::FindPathInterface(const std::array<std::u16string, 4>& tokens) const
{
    if (tokens[0].empty())
        return nullptr;
    const auto found = interfaces.find(tokens[1]);
    if (found == interfaces.end() || !found->second || found->second->oem.value_or(std::u16string()) != tokens[0])
        return nullptr;
    return found->second.get();
}

const json::Value* mfkComponent::GetValue(std::u16string_view path) const
{
    const auto tokens = SplitMfkPath(path);
    const mfkInterfaceBase* found = FindPathInterface(tokens);
    return found ? found->GetValue(tokens[2], tokens[3]) : nullptr;
}

void mfkComponent::SetValue(std::u16string_view path, const json::Value& value)
{
    const auto tokens = SplitMfkPath(path);
    if (mfkInterfaceBase* found = FindPathInterface(tokens))
        found->SetValue(tokens[2], tokens[3], value);
}

} // namespace jov::cloud::vr2

#pragma once

// A cloud site connection held in memory for the gui's cloud pages: listed
// materials and regions, writes that create or update them, and hauls handed
// out from a paging value on. Nothing signs on and nothing leaves the
// process.

#include "importexport/VeyraConnection.h"

#include "domain/Location.h"
#include "domain/Material.h"

#include <boost/uuid/uuid_io.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hl::gui::test {

class FakeVeyraConnection : public importexport::VeyraConnection {
public:
    using VeyraConnection::VeyraConnection;

    // A listed item with the id whose last byte is the number.
    template <class Item>
    static std::unique_ptr<Item> MakeItem(const std::string& name, std::uint8_t number)
    {
        auto item = std::make_unique<Item>();
        item->name = name;
        item->id.data[0] = 0xab;
        item->id.data[15] = number;
        return item;
    }
    static std::string IdText(const importexport::VeyraObject& item) { return boost::uuids::to_string(item.id); }

    std::vector<const importexport::VeyraMaterial*> GetMaterials() override { return List(materials); }
    std::vector<const importexport::VeyraLocation*> GetLocations() override { return List(regions); }

    std::string AddMaterial(const domain::Material& material, const std::string& cloudId) override
    {
        return Write(materials, material.GetName(), cloudId);
    }
    std::string AddRegion(const domain::Location& location, const std::string& cloudId) override
    {
        return Write(regions, location.GetName(), cloudId);
    }

    // The hauls from the paging value on (sequence at least after).
    std::vector<importexport::CartivoHaul> GetHauls(std::uint64_t after) override
    {
        ++fetchesRunning;
        struct Done {
            std::atomic<int>& running;
            ~Done() { --running; }
        } done {fetchesRunning};
        if (beforeHauls) {
            beforeHauls();
        }
        lastAfter = after;
        std::vector<importexport::CartivoHaul> result;
        for (const importexport::CartivoHaul& haul : hauls) {
            if (haul.sequence >= after) {
                result.push_back(haul);
            }
        }
        return result;
    }

    bool IsMock() const override { return mock; }

    std::vector<std::unique_ptr<importexport::VeyraMaterial>> materials;
    std::vector<std::unique_ptr<importexport::VeyraLocation>> regions;
    std::vector<importexport::CartivoHaul> hauls;
    // Run by GetHauls first; may throw or wait.
    std::function<void()> beforeHauls;
    std::atomic<std::uint64_t> lastAfter = 0;
    // Calls of GetHauls that have not returned.
    std::atomic<int> fetchesRunning = 0;
    bool mock = false;
    int writes = 0;

private:
    template <class Item>
    static std::vector<const Item*> List(const std::vector<std::unique_ptr<Item>>& items)
    {
        std::vector<const Item*> result;
        for (const auto& item : items) {
            result.push_back(item.get());
        }
        return result;
    }

    template <class Item>
    std::string Write(std::vector<std::unique_ptr<Item>>& items, const std::string& name, const std::string& cloudId)
    {
        ++writes;
        for (const auto& item : items) {
            if (IdText(*item) == cloudId) {
                item->name = name;
                return cloudId;
            }
        }
        items.push_back(MakeItem<Item>(name, static_cast<std::uint8_t>(200 + items.size())));
        return IdText(*items.back());
    }
};

} // namespace hl::gui::test

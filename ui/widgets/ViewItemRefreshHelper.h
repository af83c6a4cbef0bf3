#pragma once
// Lays a data list onto a list of cells: cells beyond the data are hidden (and kept for
// later refreshes), data beyond the cells generate new cells.
#include <functional>
#include <vector>

#include "engine/scene/Object.h"

class ViewItemRefreshHelper {
public:
    // generate makes a cell for a datum and appends it to items itself.
    template <class Item, class Data>
    static void RefreshItem(std::vector<engine::Ref<Item>>& items, const std::vector<Data>& data,
                            const std::function<void(const Data&)>& generate,
                            const std::function<void(Item&, const Data&)>& refresh) {
        if (data.size() < items.size()) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                Item* item = items[i].get();
                if (!item) continue;
                if (i < data.size()) refresh(*item, data[i]);
                else item->Hide();
            }
            return;
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The cell count is read anew: generate appends.
            if (i < items.size()) {
                if (Item* item = items[i].get()) refresh(*item, data[i]);
            } else {
                generate(data[i]);
                if (items.size() <= i) break;  // generate made nothing: stop rather than loop
            }
        }
    }
};
